// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The event loop's longest gap during the window's waits.
#include "bench.h"

#include "datasets.h"
#include "queuemodel.h"
#include "queuerunner.h"
#include "remotetree.h"
#include "report.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QListWidget>
#include <QTcpServer>
#include <QTreeWidget>

using namespace testsupport;
using namespace windowdriver;

// Serves a module with one 2 MiB file (2 << 20 bytes) and twenty 1 KiB files, and one with 100,000
// entries; the gaps of each run's three waits are gathered and their medians set against targets
// of 100, 250 and 100 ms.
void Bench::responsiveness()
{
    note(QStringLiteral("responsiveness: the event loop's longest gap during waits"));
    RsyncDaemon daemon;
    daemon.addModule(QStringLiteral("queue"));
    daemon.writeSizedFile(QStringLiteral("queue"), QStringLiteral("slow.bin"), 2 << 20);
    QStringList small;
    for (int i = 0; i < 20; ++i) {
        // Two digits, zero-padded: i = 7 gives small-07.txt.
        small << QStringLiteral("small-%1.txt").arg(i, 2, 10, QChar('0'));
        daemon.writeFile(QStringLiteral("queue"), small.last(), QByteArray(1024, 'x'));
    }
    makeListing(daemon.addModule(QStringLiteral("big")), 100000);
    if (!daemon.start()) {
        check(false, QStringLiteral("the responsiveness daemon starts"));
        return;
    }
    storeServer(daemon.port(), {QStringLiteral("queue"), QStringLiteral("big")});
    // Nothing in this program reads from or writes to its connections, so a module list asked of
    // it waits until it times out.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    // Each run of the queue lasts about 45 s before the change: fewer runs here.
    const int gapRuns = std::min(runs, 3);
    std::vector<double> queueGaps, queueTimes, listingGaps, silentGaps;
    for (int i = 0; i < gapRuns; ++i) {
        double total = 0;
        queueGaps.push_back(queueGap(daemon, small, &total));
        queueTimes.push_back(total);
        listingGaps.push_back(listingGap(daemon));
        silentGaps.push_back(moduleListGap(silent.serverPort()));
    }
    // queueGap and moduleListGap point the browsed place at other ports; this sets it back to the
    // data daemon's.
    changeBrowsed(window, [&](Place& place) { place.port = data.port(); });
    // Met when the median is within the target: gaps of 40, 120 and 60 ms give 60 ms, within 100.
    const auto gapRow = [](const QString& work, const std::vector<double>& gaps, double target,
                           const QString& extra = QString()) {
        const double gap = median(gaps);
        addRow({work, ms(gap) + extra, QStringLiteral("-"), QStringLiteral("-"),
                QStringLiteral("≤ ") + ms(target), QString(), gap <= target});
    };
    gapRow(QStringLiteral("Longest unanswered time, queue of 20 small files behind a slow one"), queueGaps, 100,
           QStringLiteral(" (queue ") + ms(median(queueTimes)) + ')');
    gapRow(QStringLiteral("Longest unanswered time, listing 100,000 entries"), listingGaps, 250);
    gapRow(QStringLiteral("Longest unanswered time, module list of a silent server"), silentGaps, 100);
}

// A bandwidth limit and the default pause between transfers keep the queue busy long enough for
// gaps to show; both are set back at the end, the limit to 0 in the browsed place's unit.
double Bench::queueGap(const RsyncDaemon& daemon, const QStringList& small, double* total)
{
    clearSaveFolder();
    changeBrowsed(window, [&](Place& place) { place.port = daemon.port(); });
    setBandwidth(window, 1, 1);
    runner()->setPauseBetweenTransfersMs(defaultPauseMs);
    clearQuitRequest();
    // slow.bin goes first, so the twenty small files wait behind it.
    for (const QString& name : QStringList{QStringLiteral("slow.bin")} + small)
        queueRow(download(name, QStringLiteral("queue"), daemon.port()));
    const double start = nowMs();
    LoopGaps gaps;
    startRun(queueModel()->entry(0), queueModel()->index(0));
    // Runs until the queue is empty and the runner has stopped, whichever comes last.
    while (queueModel()->rowCount() > 0 || runner()->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    *total = nowMs() - start;
    const double gap = gaps.largestMs();
    // Twenty small files plus slow.bin: 21.
    check(QDir(saveFolder()).entryList(QDir::Files).size() == small.size() + 1,
          QStringLiteral("the queue's 21 files arrive"));
    setBandwidth(window, 0, browsedOf(window).bandwidthLimitUnit);
    runner()->setPauseBetweenTransfersMs(0);
    clearSaveFolder();
    return gap;
}

double Bench::listingGap(const RsyncDaemon& daemon)
{
    settle();
    browse(QStringLiteral("big"));
    Connexion browsing = browsedOf(window);
    browsing.place.port = daemon.port();
    LoopGaps gaps;
    // A copy of the browsed connexion with the daemon's port, so the window's own is left as it
    // was.
    tree()->scanDir(&browsing, nullptr, QStringLiteral("big/"));
    // One pass of the loop after the listing; the check below expects all 100,000 rows by then.
    QCoreApplication::processEvents();
    const double gap = gaps.largestMs();
    check(formOf(window).treeWidget->topLevelItemCount() == 100000, QStringLiteral("100,000 rows listed"));
    // Emptied so that the next run lists into an empty tree.
    formOf(window).treeWidget->clear();
    return gap;
}

double Bench::moduleListGap(quint16 silentPort)
{
    changeBrowsed(window, [&](Place& place) { place.port = silentPort; });
    // The timed-out text that ends the wait.
    DialogAnswerer answerer;
    answerer.clickButton(QMessageBox::Ok);
    // What the previous measurement left to do (the deletion of its rows) is not this wait's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Measured from just before listServices, which has returned only once the wait ended with the
    // timed-out message, as the check below expects.
    LoopGaps gaps;
    window.listServices();
    const double gap = gaps.largestMs();
    check(answerer.seen().size() == 1 && formOf(window).listWidget->count() == 0,
          QStringLiteral("a silent server lists no module, and its wait ends with one message"));
    return gap;
}
