// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench.h"

#include "datasets.h"
#include "queuemodel.h"
#include "queuerunner.h"
#include "remotetree.h"
#include "report.h"
#include "settingskeys.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QLocale>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

using namespace testsupport;
using namespace windowdriver;

Bench::Bench()
{
    changeBrowsed(window, [&](Place& place) {
        place.server = host;
        place.ipversion = 4;
    });
    // The runner's own pause is kept before being zeroed, so that a measurement wanting the real
    // pause between transfers can put it back; with zero, queued transfers follow each other
    // without that wait.
    defaultPauseMs = runner()->pauseBetweenTransfersMs();
    runner()->setPauseBetweenTransfersMs(0);
    window.show();
    // Lets the shown window be laid out before anything is measured.
    QCoreApplication::processEvents();
}

Bench::~Bench()
{
    // With nothing running this returns at once; otherwise it waits up to 60 s for the stop to be
    // handled.
    stopTransfer();
}

bool Bench::startDataDaemon()
{
    // Generation happens once per bench; if start() failed, dataStarted stays false and a later
    // call generates the data sets again and retries.
    if (dataStarted)
        return true;
    note(QStringLiteral("generating the data sets in ") + data.root());
    // These counts are the rows the listing measurements expect: 100,000 for big, 1,000 for small.
    makeListing(data.addModule(QStringLiteral("big")), 100000);
    makeListing(data.addModule(QStringLiteral("small")), 1000);
    data.addModule(QStringLiteral("files"));
    // 1 << 30 is 1,073,741,824 bytes, the 1 GiB file of the file and upload rows.
    data.writeSizedFile(QStringLiteral("files"), QStringLiteral("one.bin"), qint64(1) << 30);
    makeSmallFiles(data.modulePath(QStringLiteral("files")) + QStringLiteral("/many"), 5000);
    makeTree(data.modulePath(QStringLiteral("files")) + QStringLiteral("/tree"), 100, 100);
    makeEmptyFiles(data.modulePath(QStringLiteral("files")) + QStringLiteral("/names"), 100000);
    // The upload module is made writable and gets its target folder created inside it before the
    // daemon starts.
    QDir().mkpath(data.addModule(uploadModule, QString(), {QStringLiteral("read only = no")}) + '/' + uploadFolder);
    dataStarted = data.start();
    check(dataStarted, QStringLiteral("the data daemon starts"));
    // The port is only known once the daemon has started, so the browsed place is updated here.
    changeBrowsed(window, [&](Place& place) { place.port = data.port(); });
    // Save folders are stored for the three download modules only; the upload module gets none.
    storeServer(data.port(), {QStringLiteral("big"), QStringLiteral("small"), QStringLiteral("files")});
    return dataStarted;
}

void Bench::storeServer(quint16 port, const QStringList& modules)
{
    QSettings settings;
    for (const QString& module : modules)
        settings.setValue(settingskey::saveFolder(host, module), saveFolder());
    settings.setValue(settingskey::serverPort(host), port);
    // Writes the values out now rather than at some later point.
    settings.sync();
}

void Bench::browse(const QString& module)
{
    changeBrowsed(window, [&](Place& place) { place.module = module; });
    // loadBrowsed fails, and so does this check, for a module that storeServer never stored a save
    // folder for.
    check(window.findChild<SaveFolderChooser*>(QStringLiteral("saveFolders"))->loadBrowsed(), QStringLiteral("a save folder is stored for ") + module);
}

QueueEntry Bench::download(const QString& path, const QString& module, uint port)
{
    // Fields in order: host, the given port, IP version 4, module, path, and an empty last field.
    return downloadEntry(Place{host, port, 4, module, path, QString()});
}

QPersistentModelIndex Bench::queueRow(const QueueEntry& entry)
{
    queueModel()->append(entry);
    // The appended entry is the last row; a persistent index keeps pointing at it if rows before
    // it are removed.
    return queueModel()->index(queueModel()->rowCount() - 1);
}

void Bench::startRun(const QueueEntry& entry, const QPersistentModelIndex& row)
{
    runner()->run(entry, saveFolder(), QString(), row);
}

void Bench::emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    // Recreated after removal so callers always get an existing, empty folder, also when it did
    // not exist before.
    QDir().mkpath(folder);
}

void Bench::alternate(const std::function<void()>& brevoliRun, const std::function<void()>& rsyncAlone,
                      const std::function<void()>& rsyncIntoPipe)
{
    // Only Brevoli's side is wrapped in profiler enable/disable, so a perf record holds Brevoli's
    // work alone.
    const auto brevoli = [&] {
        profiler("enable\n");
        brevoliRun();
        profiler("disable\n");
    };
    const auto rsyncSides = [&] {
        rsyncAlone();
        if (rsyncIntoPipe)
            rsyncIntoPipe();
    };
    // One warm-up of each side; their samples are pushed too and then discarded by the clears
    // below. Vectors kept by the callers themselves are not cleared here.
    brevoli();
    rsyncSides();
    brevoliSamples.clear();
    rsyncSamples.clear();
    pipeSamples.clear();
    // Even runs start with Brevoli, odd ones with rsync, so neither side always follows the other;
    // with runs = 5 each side gets 5 samples.
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            brevoli();
            rsyncSides();
        } else {
            rsyncSides();
            brevoli();
        }
    }
}

std::vector<double> Bench::pairRatios(const std::vector<double>& top, const std::vector<double>& bottom) const
{
    std::vector<double> ratios;
    // Pairs by index and stops at the shorter vector: top {110, 220} and bottom {100, 200, 300}
    // give {1.1, 1.1}.
    for (size_t i = 0; i < std::min(top.size(), bottom.size()); ++i)
        ratios.push_back(top[i] / bottom[i]);
    return ratios;
}

void Bench::wallRow(const QString& work, double target, const QString& memory)
{
    // The median of per-pair ratios, not the ratio of the medians: pairs 110/100, 300/200, 90/100
    // give ratios 1.1, 1.5, 0.9 and a median of 1.1.
    const double ratio = median(pairRatios(brevoliSamples, rsyncSamples));
    addRow({work, ms(median(brevoliSamples)), ms(median(rsyncSamples)), QString::number(ratio, 'f', 3),
            QStringLiteral("≤ ") + QString::number(target), memory, ratio <= target});
    // The pipe row is added only when a third closure filled pipeSamples; it is a reference row,
    // marked as met.
    if (!pipeSamples.empty())
        addRow({QStringLiteral("  the same, rsync alone into a drained pipe"), ms(median(brevoliSamples)),
                ms(median(pipeSamples)), QString::number(median(pairRatios(brevoliSamples, pipeSamples)), 'f', 3),
                QStringLiteral("reference"), QString(), true, true});
}

// ------------------------------------------------------------------ module list

void Bench::moduleList()
{
    note(QStringLiteral("module list of a daemon with 2,000 modules"));
    RsyncDaemon modules;
    // Names are zero-padded to four digits, module0000 to module1999.
    for (int i = 0; i < 2000; ++i)
        modules.addModule(QStringLiteral("module%1").arg(i, 4, 10, QChar('0')),
                          QStringLiteral("Mirror number %1 of the benchmark").arg(i));
    // On failure the row is skipped, leaving one failed check.
    if (!modules.start()) {
        check(false, QStringLiteral("the 2,000-module daemon starts"));
        return;
    }
    const QStringList arguments = moduleListArguments(4, modules.port(), host);
    std::vector<double> peaks, rsyncRss;
    alternate(
        [&] {
            // Each Brevoli run switches to this daemon's port; the port goes back to the data
            // daemon's after the runs.
            changeBrowsed(window, [&](Place& place) { place.port = modules.port(); });
            settle();
            const double start = nowMs();
            window.listServices();
            brevoliSamples.push_back(nowMs() - start);
            // VmHWM is the process's peak resident size; after settle's reset and base, this is
            // the peak growth of this run in KB.
            peaks.push_back(statusKb("VmHWM") - baseRss);
            check(formOf(window).listWidget->count() == 2000, QStringLiteral("2,000 modules listed"));
        },
        [&] {
            const ChildResult child = runChild(QStringLiteral("/usr/bin/rsync"), arguments, QStringLiteral("/dev/null"));
            check(child.status == 0, QStringLiteral("rsync lists the modules"));
            rsyncSamples.push_back(child.wallMs);
            rsyncRss.push_back(child.maxRssKb);
        },
        [&] { pipeSamples.push_back(runChild(QStringLiteral("/usr/bin/rsync"), arguments, QStringLiteral("|")).wallMs); });
    // Emptied so later rows do not start with 2,000 items in the list.
    formOf(window).listWidget->clear();
    changeBrowsed(window, [&](Place& place) { place.port = data.port(); });
    wallRow(QStringLiteral("Module list, 2,000 modules"), 1.15,
            QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss)));
}

// ------------------------------------------------------------------ listing

void Bench::listing(const QString& module, int entries, double target, bool withMemory)
{
    note(QStringLiteral("directory listing of %1 entries").arg(entries));
    if (!startDataDaemon())
        return;
    // browse compares listings with the save folder, so it is emptied first.
    clearSaveFolder();
    browse(module);
    // With the trailing slash rsync lists the module's contents rather than the module entry
    // itself.
    const QString path = module + '/';
    const QStringList arguments = listingArguments(4, data.port(), QStringLiteral("anonymous@") + host, path);
    std::vector<double> growth, peaks, rsyncRss, shown;
    alternate(
        [&] {
            settle();
            Connexion browsing = browsedOf(window);
            const double start = nowMs();
            tree()->scanDir(&browsing, nullptr, path);
            const double read = nowMs();
            // The listing is on screen once the tree has been laid out and painted.
            QCoreApplication::processEvents();
            brevoliSamples.push_back(nowMs() - start);
            // The part of the time spent after scanDir returned: layout and paint triggered by
            // processEvents.
            shown.push_back(nowMs() - read);
            peaks.push_back(statusKb("VmHWM") - baseRss);
            const int rows = formOf(window).treeWidget->topLevelItemCount();
            // makeListing puts exactly `entries` items at the top of the module, so every one must
            // show as a row.
            check(rows == entries, QStringLiteral("%1 rows in the tree (%2)").arg(entries).arg(rows));
            // Deferred deletions run before the resident size is read, so objects already released
            // are not counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // KB above the base, in bytes, per row; max guards against an empty tree. Example:
            // 50,000 KB over 100,000 rows is 512 B.
            growth.push_back(double(settledRssKb() - baseRss) * 1024 / std::max(rows, 1));
        },
        [&] {
            const ChildResult child = runChild(QStringLiteral("rsync"), arguments, QStringLiteral("/dev/null"),
                                               {{"RSYNC_PASSWORD", "publicuse"}});
            check(child.status == 0, QStringLiteral("rsync lists ") + module);
            rsyncSamples.push_back(child.wallMs);
            rsyncRss.push_back(child.maxRssKb);
        },
        [&] {
            pipeSamples.push_back(
                runChild(QStringLiteral("rsync"), arguments, QStringLiteral("|"), {{"RSYNC_PASSWORD", "publicuse"}}).wallMs);
        });
    note(QStringLiteral("of Brevoli's time, what follows scanDir's return (layout and paint of the tree): ")
         + ms(median(shown)));
    const QString memory = QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss));
    wallRow(QStringLiteral("Listing into the tree, %1 entries").arg(QLocale(QLocale::English).toString(entries)),
            target, memory);
    if (withMemory) {
        // The median growth per row must stay at or below 1000 B.
        const double perRow = median(growth);
        addRow({QStringLiteral("  resident growth per row"), QString::number(perRow, 'f', 0) + QStringLiteral(" B"),
                QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("≤ 1000 B"), QString(), perRow <= 1000});
    }
    formOf(window).treeWidget->clear();
}

// ------------------------------------------------------------------ start-up

void Bench::startup()
{
    note(QStringLiteral("start-up to the shown window, empty store, no server"));
    const auto launch = [&](const char* program) {
        // An empty store for every start.
        QTemporaryDir world;
        const QByteArray root = world.path().toLocal8Bit();
        // Only home is created; the config and cache paths are left for the program to create.
        QDir().mkpath(world.filePath(QStringLiteral("home")));
        const ChildResult child = runChild(QString::fromLocal8Bit(program), {}, QStringLiteral("/dev/null"),
                                           {{"HOME", root + "/home"}, {"XDG_CONFIG_HOME", root + "/config"},
                                            {"XDG_CACHE_HOME", root + "/cache"}});
        check(child.status == 0, QStringLiteral("start-up program ends well: ") + QString::fromLocal8Bit(program));
        return child;
    };
    std::vector<double> brevoliRss, minimalRss;
    const int savedRuns = runs;
    // At least 11 runs for start-up; the caller's count is restored afterwards.
    runs = std::max(runs, 11);
    // No pipe closure, so the bare program's samples go into rsyncSamples and no reference row
    // appears.
    alternate(
        [&] {
            const ChildResult child = launch(BENCH_STARTUP_BREVOLI);
            brevoliSamples.push_back(child.wallMs);
            brevoliRss.push_back(child.maxRssKb);
        },
        [&] {
            const ChildResult child = launch(BENCH_STARTUP_MINIMAL);
            rsyncSamples.push_back(child.wallMs);
            minimalRss.push_back(child.maxRssKb);
        });
    runs = savedRuns;
    const double ratio = median(pairRatios(brevoliSamples, rsyncSamples));
    addRow({QStringLiteral("Start-up to the shown window (vs bare QMainWindow)"), ms(median(brevoliSamples)),
            ms(median(rsyncSamples)) + QStringLiteral(" (bare)"), QString::number(ratio, 'f', 3),
            QStringLiteral("≤ 1.3"), mib(median(brevoliRss)) + QStringLiteral(" / ") + mib(median(minimalRss)),
            ratio <= 1.3});
}

void Bench::stopTransfer()
{
    if (!runner()->isRunning())
        return;
    runner()->stop(StopReason::User);
    // Events are handled while waiting, for at most 60,000 ms, so the runner can process the
    // child's end.
    check(handleEventsUntil([&] { return !runner()->isRunning(); }, 60000),
          QStringLiteral("the running transfer stops"));
}

void Bench::clearQueue()
{
    queueModel()->removeRows(0, queueModel()->rowCount());
    // Stores the now empty queue.
    runner()->save();
}

// ------------------------------------------------------------------ queue

void Bench::queue()
{
    note(QStringLiteral("queue: one click that appends an entry, with a transfer running"));
    if (!startDataDaemon())
        return;
    changeBrowsed(window, [&](Place& place) { place.port = data.port(); });
    browse(QStringLiteral("files"));
    settingsOf(window).autosaveCheckbox->setCheckState(Qt::Checked);
    // A slow transfer of the big file keeps the queue from starting anything.
    setBandwidth(window, 1, 0);
    clearSaveFolder();
    startRun(download(QStringLiteral("one.bin"), QStringLiteral("files"), data.port()));
    // The slow limit was in force when the big file's transfer started; the setting returns to
    // zero afterwards.
    setBandwidth(window, 0, browsedOf(window).bandwidthLimitUnit);
    // A non-zero process id means the transfer's child process exists.
    check(runner()->isRunning() && windowdriver::transferOf(window)->processId() != 0,
          QStringLiteral("the running transfer starts"));

    double previous = 0;
    int previousSize = 0;
    int clicked = 0;
    for (const int size : {100, 1000, 10000}) {
        clearQueue();
        formOf(window).treeWidget->clear();
        // While a transfer is running these rows only wait in the queue.
        for (int i = 0; i < size; ++i)
            queueRow(download(QStringLiteral("queued-%1.dat").arg(i, 6, 10, QChar('0')), QStringLiteral("files"),
                              data.port()));
        runner()->save();
        // At least 7 timed clicks plus one warm-up; the tree was cleared, so items holds exactly
        // clicks + 1 rows.
        const int clicks = std::max(runs, 7);
        std::vector<QTreeWidgetItem*> items;
        for (int i = 0; i < clicks + 1; ++i) {
            // `clicked` runs on across sizes, so names stay unique: with 8 rows per size, the
            // second size starts at clicked-000008.
            tree()->addTreeItem(QStringLiteral("clicked-%1.dat").arg(clicked++, 6, 10, QChar('0')),
                                QStringLiteral("1 KB "), QStringLiteral("1024"), QStringLiteral("application"),
                                QStringLiteral("2024/01/01"), false, QString(), nullptr);
        }
        for (int i = 0; i < formOf(window).treeWidget->topLevelItemCount(); ++i)
            items.push_back(formOf(window).treeWidget->topLevelItem(i));
        std::vector<double> times;
        for (size_t i = 0; i < items.size(); ++i) {
            // Pending events are handled before the clock starts, so earlier work is not charged
            // to this click.
            QCoreApplication::processEvents();
            const int before = queueModel()->rowCount();
            profiler("enable\n");
            const double start = nowMs();
            call(&window, "on_treeWidget_itemClicked", Q_ARG(QTreeWidgetItem*, items[i]), Q_ARG(bool, false));
            const double elapsed = nowMs() - start;
            profiler("disable\n");
            check(queueModel()->rowCount() == before + 1, QStringLiteral("a click appends one entry"));
            if (i > 0) // the first click is a warm-up
                times.push_back(elapsed);
        }
        const double perClick = median(times);
        Row row{QStringLiteral("Queue click, %1 entries queued").arg(QLocale(QLocale::English).toString(size)),
                ms(perClick), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("linear"), QString(), true};
        // Each size after the first is judged by growth against the size ratio: from 100 to 1,000
        // entries, 0.2 ms then 1.5 ms is 7.50× for 10×, which is met.
        if (previousSize) {
            const double growth = perClick / previous;
            const double sizeRatio = double(size) / previousSize;
            row.ratio = QString::number(growth, 'f', 2) + QStringLiteral("× for ") + QString::number(sizeRatio) + QStringLiteral("×");
            row.target = QStringLiteral("≤ ") + QString::number(sizeRatio) + QStringLiteral("×");
            row.met = growth <= sizeRatio;
        }
        addRow(row);
        previous = perClick;
        previousSize = size;
    }
    // Emptied first, so that the stopped transfer's end starts nothing after it.
    clearQueue();
    stopTransfer();
    // Autosave, the tree and the save folder go back to how the row found them.
    settingsOf(window).autosaveCheckbox->setCheckState(Qt::Unchecked);
    formOf(window).treeWidget->clear();
    clearSaveFolder();
}

// ------------------------------------------------------------------ measuring

void Bench::profiler(const char* command)
{
    // Initialised once, on the first call: the variable is read a single time and the file stays
    // open for the process's life.
    static FILE* control = [] {
        const QByteArray path = qgetenv("BENCH_PERF_CONTROL");
        // With the variable unset, or the open failing, control is null and every command is
        // ignored.
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    if (control) {
        std::fputs(command, control);
        // Flushed at once so perf acts on the command now, not when the buffer fills.
        std::fflush(control);
    }
}

void Bench::settle(bool keepTree)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // keepTree lets a caller measure with the rows already listed still present.
    if (!keepTree)
        formOf(window).treeWidget->clear();
    baseRss = settledRssKb();
    // The peak is reset after the base is read, so VmHWM counts only what the coming run adds.
    resetPeak();
}
