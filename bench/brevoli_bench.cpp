// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of Brevoli's own code path against the rsync client alone.
//
// Every measurement runs the window's real methods (offscreen, window shown) against a
// local rsync daemon, and the rsync client alone with the same command line on the same
// work, alternately, in the same run. Ratios are the median of the per-pair ratios.
// The data sets are generated into a temp folder. Run it through tests/run-isolated.sh
// (scripts/bench.sh does), never in the user's own HOME.
//
// Usage: brevoli_bench [--runs N] [--only NAME[,NAME...]]
//   names: modules, listing, small-listing, file, folder, tree, names, upload, startup, queue,
//   responsiveness
// On an X server (run-isolated.sh with BREVOLI_TEST_X11=1) the transfers are queued as a
// user does, through the server: the module picked with a click, the row reached with the
// keyboard and queued with the tree's Download key; an upload started with its action's key
// into the folder row reached so, the chooser typed and the question answered through the
// server. How long the window leaves a window manager's ping unanswered meanwhile is measured
// from outside by bench_xping; for a transfer, in runs of their own, apart from those that
// measure its time and CPU.
// To profile Brevoli's side only, start perf disabled with a control fifo and name the
// fifo in BENCH_PERF_CONTROL: the Brevoli runs enable it, e.g.
//   mkfifo /tmp/ctl; BENCH_PERF_CONTROL=/tmp/ctl perf record -D -1 --control fifo:/tmp/ctl -- \
//       sh tests/run-isolated.sh build-bench/bench/brevoli_bench --only listing
#include "bench.h"
#include "datasets.h"
#include "report.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    testsupport::nameApplication();
    if (qEnvironmentVariableIsEmpty("BREVOLI_TEST_WORLD")) {
        std::fprintf(stderr, "Run this through tests/run-isolated.sh (scripts/bench.sh does).\n");
        return 2;
    }
    int runs = 5;
    QStringList only;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(5, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--only") && i + 1 < arguments.size())
            only = arguments[++i].split(',');
    }
    // The trace goes to a file, as it would for a program started from a desktop menu.
    const QByteArray traceFile = QDir::temp().filePath(QStringLiteral("brevoli-bench-trace.log")).toLocal8Bit();
    const int trace = ::open(traceFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (trace >= 0) {
        dup2(trace, 2);
        ::close(trace);
    }
    note(QStringLiteral("median of %1 runs after a warm-up; the trace goes to %2").arg(runs).arg(QString::fromLocal8Bit(traceFile)));
    note(QStringLiteral("load average at start: ") + loadAverage());

    Bench bench;
    bench.runs = runs;
    const auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    if (wanted("modules"))
        bench.moduleList();
    if (wanted("listing"))
        bench.listing(QStringLiteral("big"), 100000, 1.25, true);
    if (wanted("small-listing"))
        bench.listing(QStringLiteral("small"), 1000, 1.15, false);
    const TransferDirection download = TransferDirection::Download;
    const TransferDirection upload = TransferDirection::Upload;
    if (wanted("file"))
        bench.transfer(QStringLiteral("One 1 GiB file"), download, QStringLiteral("one.bin"), {qint64(1) << 30, 1, 1.03, 0.05, 0});
    if (wanted("folder"))
        bench.transfer(QStringLiteral("A folder of 5,000 small files"), download, QStringLiteral("many"),
                       {smallFilesBytes(5000), 5000, 1.10, 0.10, 0});
    if (wanted("tree"))
        bench.transfer(QStringLiteral("10,000 small files in 100 folders, queued whole"), download, QStringLiteral("tree"),
                       {treeBytes(100, 100), 10000, 1.10, 0.10, 100});
    if (wanted("names"))
        bench.transfer(QStringLiteral("100,000 empty files, queued whole"), download, QStringLiteral("names"),
                       {0, 100000, 1.25, 0, 250});
    if (wanted("upload")) {
        bench.transfer(QStringLiteral("Upload of one 1 GiB file"), upload, QStringLiteral("one.bin"),
                       {qint64(1) << 30, 1, 1.05, 0.05, 100});
        bench.transfer(QStringLiteral("Upload of a folder of 5,000 small files"), upload, QStringLiteral("many"),
                       {smallFilesBytes(5000), 5000, 1.05, 0.10, 100});
    }
    if (wanted("startup"))
        bench.startup();
    if (wanted("queue"))
        bench.queue();
    if (wanted("responsiveness"))
        bench.responsiveness();

    printTable();
    note(QStringLiteral("load average at end: ") + loadAverage());
    if (!failedChecks().isEmpty()) {
        std::printf("Checks failed:\n  %s\n", qPrintable(failedChecks().join(QStringLiteral("\n  "))));
        return 1;
    }
    return 0;
}
