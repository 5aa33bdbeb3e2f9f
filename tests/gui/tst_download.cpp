// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The download queue, the transfer and its progress, failures, stopping, and the queue
// across runs, against a real rsync daemon (and a few stand-in rsync scripts).
#include "complaint.h"
#include "mainwindow.h"
#include "password.h"
#include "progresstext.h"
#include "queueentry.h"
#include "queuestorage.h"
#include "testsupport.h"
#include "transferend.h"
#include "transferprocess.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QSocketNotifier>
#include <QtTest>

#include <memory>
#include <optional>

using namespace testsupport;
using namespace windowdriver;

Q_DECLARE_METATYPE(QList<int>)

namespace {

const QString resumeQuestion = QStringLiteral("File is partially downloaded. Do you want to resume download ? if no, "
                                              "the file will be deleted from destination directory");
const QString stopQuestion = QStringLiteral("Do you want to stop downloading and delete this file from download queue ?");

void storeSaveFolder(const QString& host, const QString& module, const QString& folder)
{
    storeSettings({{QStringLiteral("Folder/") + host + '/' + module, folder}});
}

// A row as the listing makes it, for windows that browse without a daemon.
QTreeWidgetItem* addRow(MainWindow& w, const QString& name, const QString& bytes, bool isDir = false,
                        QTreeWidgetItem* parent = nullptr)
{
    remoteTreeOf(w)->addTreeItem(name, bytes + QStringLiteral(" B "), bytes, QStringLiteral("application"),
                                 QStringLiteral("2024/01/01"), isDir, parent ? parent->text(0) : QString(), parent);
    return rowNamed(w, name, parent);
}

// A real daemon with the standard modules and a few files more, known to the settings
// with a save folder for pub.
struct Remote {
    RsyncDaemon daemon;
    QTemporaryDir save;

    bool start()
    {
        daemon.addStandardModules();
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("second.txt"), "the second file\n");
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("d/ten.bin"), "0123456789");
        if (!daemon.start())
            return false;
        storeSettings(daemonSettings(daemon.port(), save.path(), {QStringLiteral("pub")}));
        return true;
    }
    QByteArray source(const QString& path, const QString& module = QStringLiteral("pub")) const
    {
        return fileContents(daemon.modulePath(module) + '/' + path);
    }
    QString target(const QString& name) const { return save.filePath(name); }
    QString commandLine(const QString& limit, const QString& pathInModule) const
    {
        return QStringLiteral("rsync ") + limit + QStringLiteral("-4 --port ") + QString::number(daemon.port())
            + QStringLiteral(" --partial-dir=.brevoli-partial -aXP --no-specials --no-devices [127.0.0.1]::") + pathInModule + ' ' + save.path() + '/';
    }
};

// A started remote and, after it, the window of a run that last used it, with pub chosen
// in the module list. The answerer comes before the window, which may ask as it starts.
struct BrowsedRemote : Remote {
    DialogAnswerer answerer;
    std::optional<Window> window;

    // False unless the rows of pub are shown.
    bool open()
    {
        if (!start())
            return false;
        window.emplace();
        return chooseModule(*window, QStringLiteral("pub")) && formOf(*window).treeWidget->topLevelItemCount() > 0;
    }
};

// A window browsing pub of 127.0.0.1 with no daemon behind it: rows come from addRow.
std::unique_ptr<Window> offlineWindow(const QString& saveFolder)
{
    storeSaveFolder(localhost(), QStringLiteral("pub"), saveFolder);
    auto w = std::make_unique<Window>();
    setBrowsedModule(*w, localhost(), 873, QStringLiteral("pub"));
    return w;
}

} // namespace

class DownloadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // --- transfer and progress ----------------------------------------------------

    void fileClickTransfersIntoSaveFolder()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QTreeWidgetItem* row = treeRow(w, "a/b/big.iso");
        // Each drawn state: its percent, then its text.
        QSignalSpy drawn(queuePanelOf(w), &QueuePanel::progressDrawn);
        TraceCapture trace;

        QVERIFY(clickRow(w, row));
        QCOMPARE(queueTexts(w), QStringList{queueEntry("a/b/big.iso", "pub", remote.daemon.port())});
        QVERIFY(!transferIdle(w));
        QVERIFY(!formOf(w).progressBar->isHidden());
        QCOMPARE(formOf(w).progressBar->value(), 0);
        QVERIFY(trace.contains(remote.commandLine(QString(), "pub/a/b/big.iso")));
        QVERIFY(waitIdle(w));

        // The item lands in the save folder under its own name.
        QCOMPARE(fileContents(remote.target("big.iso")), remote.source("a/b/big.iso"));
        QVERIFY(!QFileInfo::exists(remote.target("a")));
        QVERIFY(formOf(w).progressBar->isHidden());
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(drawn.last().at(0).toInt(), 100);
        // The name, then the last speed rsync reported.
        const QString barText = formOf(w).progressBar->format();
        const QString namePart = QStringLiteral("big.iso   %p%\t ");
        QVERIFY2(barText.startsWith(namePart) && barText.endsWith(QStringLiteral("B/s"))
                     && barText.size() > namePart.size() + 3,
                 qPrintable(barText));
        QCOMPARE(drawn.last().at(1).toString(), barText);
        QCOMPARE(formOf(w).progressBar->value(), 100);
        // The daemon's greeting is no file of the transfer.
        for (const QList<QVariant>& state : drawn)
            QVERIFY2(!state.at(1).toString().contains(remote.daemon.motd()), qPrintable(state.at(1).toString()));

        // The next transfer starts at 0 with neither the last name nor the last speed.
        drawn.clear();
        QVERIFY(clickRow(w, treeRow(w, "second.txt")));
        QCOMPARE(formOf(w).progressBar->value(), 0);
        QCOMPARE(formOf(w).progressBar->format(), progressBarText(QString(), QString()));
        QVERIFY(waitIdle(w));
        QVERIFY(!drawn.isEmpty());
        // Its own speed only, if any, beside its name: never the last one of big.iso.
        const QString first = drawn.first().at(1).toString();
        const QString secondName = progressBarText("second.txt", QString());
        QVERIFY2(first.startsWith(secondName)
                     && (first == secondName || first.mid(secondName.size()) != barText.mid(namePart.size())),
                 qPrintable(first));
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        QVERIFY(remote.answerer.seen().isEmpty());
    }

    void transferOutputDrivesProgressBar_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QStringList>("texts");
        const QByteArray list("receiving incremental file list\n");
        QTest::newRow("two updates in one read")
            << list + QByteArray("b.iso\n\r         32,768   0%    0.00kB/s    0:00:00\r      1,048,576  50%   10.00MB/s    "
                          "0:00:01\n")
            << QList<int>{50} << QStringList{"b.iso   %p%\t 10.00MB/s"};
        QTest::newRow("final update with counters")
            << list + QByteArray("b.iso\n\r     20,971,520 100%    1.03GB/s    0:00:00 (xfr#1, to-chk=0/1)\n")
            << QList<int>{100} << QStringList{"b.iso   %p%\t 1.03GB/s"};
        QTest::newRow("file list announcement") << QByteArray("receiving incremental file list\n") << QList<int>{}
                                                << QStringList{};
        QTest::newRow("bare file name") << list + "b.iso\n" << QList<int>{0} << QStringList{"b.iso   %p%\t "};
        QTest::newRow("greeting before the file list")
            << "Welcome to the mirror\n\n" + list + "b.iso\n" << QList<int>{0} << QStringList{"b.iso   %p%\t "};
        QTest::newRow("names like the announcement")
            << list + "receiving/\nreceiving/file list\n" << QList<int>{0}
            << QStringList{"receiving/file list   %p%\t "};
        QTest::newRow("no file list") << QByteArray("b.iso\n") << QList<int>{} << QStringList{};
    }
    void transferOutputDrivesProgressBar()
    {
        QFETCH(QByteArray, output);
        QFETCH(QList<int>, percents);
        QFETCH(QStringList, texts);
        QTemporaryDir save, bin;
        const QString outputFile = bin.filePath("output");
        QVERIFY(writeLocalFile(outputFile, output));
        EnvOverride outputName("BREVOLI_FAKE_OUTPUT", outputFile.toLocal8Bit());
        PathOverride path(firstOnPath(fakeRsync(bin, "cat \"$BREVOLI_FAKE_OUTPUT\"")));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        QSignalSpy drawn(queuePanelOf(*w), &QueuePanel::progressDrawn);

        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "2097152")));
        QVERIFY(waitIdle(*w));

        QList<int> gotPercents;
        QStringList gotTexts;
        for (const QList<QVariant>& signal : drawn) {
            gotPercents << signal.at(0).toInt();
            gotTexts << signal.at(1).toString();
        }
        QCOMPARE(gotPercents, percents);
        QCOMPARE(gotTexts, texts);
        QCOMPARE(formOf(*w).progressBar->format(), texts.isEmpty() ? progressBarText(QString(), QString()) : texts.last());
        QCOMPARE(formOf(*w).progressBar->value(), percents.isEmpty() ? 0 : percents.last());
        QVERIFY(answerer.seen().isEmpty());
    }

    // rsync prints a piece per update; they are read in bursts at a bounded rate and every
    // one is read in order, yet the progress bar is drawn at a bounded rate with the latest,
    // up to the last; what rsync writes to its standard error never reaches it.
    void progressPiecesAreReadAtBoundedRate()
    {
        QTemporaryDir save, bin;
        const int pieces = 60;
        PathOverride path(firstOnPath(fakeRsync(
            bin, QStringLiteral("echo 'receiving incremental file list'; echo b.iso; echo '99%% on standard error' >&2\n"
                                "i=1; while [ $i -le %1 ]; do printf '\\r  1,024 %3d%%  1.00kB/s  0:00:00' $i;"
                                " sleep 0.01; i=$((i+1)); done; echo")
                     .arg(pieces)
                     .toUtf8())));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        QSignalSpy percentSpy(queuePanelOf(*w), &QueuePanel::progressDrawn);
        TraceCapture trace;
        QElapsedTimer elapsed;
        elapsed.start();

        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "1024")));
        QVERIFY(waitIdle(*w));

        QList<int> got;
        for (const QList<QVariant>& signal : percentSpy)
            got << signal.at(0).toInt();
        QVERIFY(!got.isEmpty());
        QCOMPARE(got.last(), pieces);
        QVERIFY2(std::is_sorted(got.begin(), got.end()), qPrintable(QString::number(got.size())));
        QVERIFY2(got.size() <= elapsed.elapsed() / QueueRunner::progressRedrawMs + 2, qPrintable(QString::number(got.size())));
        QVERIFY(formOf(*w).progressBar->format().startsWith(QStringLiteral("b.iso")));
        // One read when output first arrives, one per interval after it, one at the end.
        const int reads = trace.lines().filter(QStringLiteral("readRsyncOutput()")).size();
        QVERIFY2(reads <= elapsed.elapsed() / TransferProcess::readIntervalMs + 2, qPrintable(QString::number(reads)));
        QVERIFY(answerer.seen().isEmpty());
    }

    // A program that cannot start leaves the output pipe at its end at once: once read
    // there, it is not watched again.
    void outputPipeAtItsEndIsNotWatched()
    {
        // Started at the first read, before the pause that would follow it: by the time this
        // runs out, that pause is over, and a pipe still watched has been read again or is
        // ready to be.
        QTimer later;
        later.setSingleShot(true);
        later.setTimerType(Qt::PreciseTimer);
        TransferProcess process(nullptr);
        int reads = 0;
        connect(&process, &TransferProcess::outputReady, this, [&] {
            if (++reads == 1)
                later.start(2 * TransferProcess::readIntervalMs);
            QVERIFY(process.readOutput().isEmpty());
        });
        int readsThen = -1;
        bool watchedThen = true;
        connect(&later, &QTimer::timeout, this, [&] {
            readsThen = reads;
            watchedThen = false;
            for (const QSocketNotifier* notifier : process.findChildren<QSocketNotifier*>())
                watchedThen = watchedThen || notifier->isEnabled();
        });
        QSignalSpy failed(&process, &QProcess::errorOccurred);
        process.start(QStringLiteral("/nonexistent/rsync"), QStringList());
        QVERIFY(failed.wait(5000));
        QVERIFY(waitUntil([&] { return readsThen >= 0; }));
        QCOMPARE(readsThen, 1);
        QVERIFY(!watchedThen);
        QVERIFY2(reads == 1, qPrintable(QString::number(reads)));
    }

    // --- the queue ----------------------------------------------------------------

    void clicksDuringTransferRunOneAtATime()
    {
        BrowsedRemote remote;
        remote.daemon.writeSizedFile("pub", "big.bin", 4 * 1024 * 1024);
        const QStringList small{"one.txt", "two.txt", "three.txt"};
        for (const QString& name : small)
            remote.daemon.writeFile("pub", name, "content of " + name.toUtf8() + '\n');
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // Limited to 2 MB/s, the big file is still on its way while the others are clicked.
        setBandwidth(w, 2, 1);
        TraceCapture trace;
        QStringList removed;
        QList<QStringList> arrivedAtRemoval;
        connect(formOf(w).listDownload->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex&, int first, int) {
                    removed << formOf(w).listDownload->model()->index(first, 0).data().toString();
                    arrivedAtRemoval << QDir(remote.save.path()).entryList(QDir::Files, QDir::Name);
                });

        QVERIFY(clickRow(w, treeRow(w, "big.bin")));
        QVERIFY(trace.contains(remote.commandLine("--bwlimit=2M ", "pub/big.bin")));
        for (const QString& name : small)
            QVERIFY(clickRow(w, treeRow(w, name)));
        const uint port = remote.daemon.port();
        const QStringList queued{queueEntry("big.bin", "pub", port), queueEntry("one.txt", "pub", port),
                                 queueEntry("two.txt", "pub", port), queueEntry("three.txt", "pub", port)};
        QCOMPARE(queueTexts(w), queued);
        QCOMPARE(transferOf(w)->entry().path, QStringLiteral("big.bin"));
        QVERIFY(!formOf(w).progressBar->isHidden());
        QVERIFY(waitIdle(w));

        QCOMPARE(removed, queued);
        QStringList arrived;
        for (int i = 0; i < queued.size(); ++i) {
            arrived << QStringList{"big.bin", "one.txt", "two.txt", "three.txt"}.at(i);
            arrived.sort();
            QCOMPARE(arrivedAtRemoval.at(i), arrived);
        }
        QCOMPARE(fileContents(remote.target("big.bin")), remote.source("big.bin"));
        for (const QString& name : small)
            QCOMPARE(fileContents(remote.target(name)), remote.source(name));
        QVERIFY(formOf(w).progressBar->isHidden());
        QVERIFY(remote.answerer.seen().isEmpty());
    }

    void downloadActionOnFolderFetchesWholeFolder()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QTreeWidgetItem* folder = treeRow(w, "a");
        formOf(w).treeWidget->setCurrentItem(folder);

        QVERIFY(call(&w, "on_actionDownload_triggered"));
        QCOMPARE(queueTexts(w), QStringList{queueEntry("a", "pub", remote.daemon.port())});
        QVERIFY(waitIdle(w));

        QCOMPARE(fileContents(remote.target("a/b/c.txt")), remote.source("a/b/c.txt"));
        QCOMPARE(fileContents(remote.target("a/b/big.iso")), remote.source("a/b/big.iso"));
        QCOMPARE(folder->childCount(), 0);
        // Listed after the transfer, its rows are still compared with the save folder.
        QVERIFY(clickRow(w, folder));
        QTreeWidgetItem* fetched = rowNamed(w, "b", folder);
        QVERIFY(fetched);
        QCOMPARE(fetched->foreground(0), QBrush(Qt::green, Qt::SolidPattern));
        QVERIFY(remote.answerer.seen().isEmpty());
    }

    // Names are fetched exactly as listed: blanks at either end belong to them, and the
    // name without them is another file.
    void blanksAtNameEndsKept_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("decoy");
        QTest::newRow("trailing blank") << "trail.txt " << "trail.txt";
        QTest::newRow("leading blank") << " lead.txt" << "lead.txt";
        QTest::newRow("blanks in a folder") << " dir / both " << " dir /both";
    }
    void blanksAtNameEndsKept()
    {
        QFETCH(QString, path);
        QFETCH(QString, decoy);
        BrowsedRemote remote;
        remote.daemon.writeFile("pub", path, "the listed file\n");
        remote.daemon.writeFile("pub", decoy, "another file\n");
        QVERIFY(remote.open());
        Window& w = *remote.window;

        QVERIFY(clickRow(w, treeRow(w, path)));
        QCOMPARE(queueTexts(w), QStringList{queueEntry(path, "pub", remote.daemon.port())});
        runnerOf(w)->save();
        QCOMPARE(storedQueue(), QStringList{queueEntry(path, "pub", remote.daemon.port())});
        QVERIFY(waitIdle(w));
        const QString name = path.section('/', -1);
        QCOMPARE(treeOf(remote.save.path()), QStringList{name});
        QCOMPARE(fileContents(remote.target(name)), remote.source(path));
        QVERIFY(remote.answerer.seen().isEmpty());
    }

    void folderClickListsOnceAndQueuesNothing()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QTreeWidgetItem* folder = treeRow(w, "images");
        TraceCapture trace;

        QVERIFY(clickRow(w, folder));
        QVERIFY(clickRow(w, folder));
        QVERIFY(folder->isExpanded());
        QCOMPARE(folder->childCount(), 1);
        QCOMPARE(folder->child(0)->text(0), QStringLiteral("photo.png"));
        QCOMPARE(trace.lines().filter("::pub/images/").size(), 1);
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(w));
        QVERIFY(remote.answerer.seen().isEmpty());
    }

    void clickWithoutSaveFolderQueuesNothing()
    {
        DialogAnswerer answerer;
        Window w;
        setBrowsedModule(w, localhost(), 873, QStringLiteral("pub"));
        answerer.cancel();

        QVERIFY(clickRow(w, addRow(w, "b.iso", "10")));
        QCOMPARE(answerer.seen(), QStringList{"Choose folder where to save file"});
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(w));
        QVERIFY(!w.handlingClick());
        QVERIFY(!QSettings().contains("Folder/127.0.0.1/pub"));
    }

    void downloadActionWithoutCurrentItemDoesNothing()
    {
        QTemporaryDir save;
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        addRow(*w, "b.iso", "10");
        formOf(*w).treeWidget->setCurrentItem(nullptr);

        QVERIFY(call(w.get(), "on_actionDownload_triggered"));
        QCOMPARE(formOf(*w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(*w));
        QVERIFY(!w->handlingClick());
        QVERIFY(answerer.seen().isEmpty());
    }

    // What a save folder holds of the 10 bytes of d/ten.bin: a part in the partial folder, where
    // a stopped transfer left it, or a file under the real name, older when smaller.
    void localCopyQuestions_data()
    {
        QTest::addColumn<QString>("place"); // "part" or "real name"
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // "resume", "older" or "reload"
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("after"); // "absent", "unchanged" or "source", under the real name
        QTest::newRow("empty part, No deletes it")
            << "part" << QByteArray("") << int(QMessageBox::No) << "resume" << false << "absent";
        QTest::newRow("empty part, Cancel keeps it")
            << "part" << QByteArray("") << int(QMessageBox::Cancel) << "resume" << false << "absent";
        QTest::newRow("empty part, Yes completes it")
            << "part" << QByteArray("") << int(QMessageBox::Yes) << "resume" << true << "source";
        QTest::newRow("part, Yes resumes it")
            << "part" << QByteArray("0123") << int(QMessageBox::Yes) << "resume" << true << "source";
        QTest::newRow("older copy, No keeps it")
            << "real name" << QByteArray("0123") << int(QMessageBox::No) << "older" << false << "unchanged";
        QTest::newRow("empty older copy, Yes fetches the newer one")
            << "real name" << QByteArray("") << int(QMessageBox::Yes) << "older" << true << "source";
        QTest::newRow("same size, No keeps it")
            << "real name" << QByteArray("xxxxxxxxxx") << int(QMessageBox::No) << "reload" << false << "unchanged";
        QTest::newRow("same size, Yes reloads it")
            << "real name" << QByteArray("xxxxxxxxxx") << int(QMessageBox::Yes) << "reload" << true << "source";
        QTest::newRow("larger copy asks to reload")
            << "real name" << QByteArray(20, 'x') << int(QMessageBox::No) << "reload" << false << "unchanged";
    }
    void localCopyQuestions()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, local);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, queued);
        QFETCH(QString, after);
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QTreeWidgetItem* row = treeRow(w, "d/ten.bin");
        // rsync writes the file as <save folder>/ten.bin, and keeps a part of it in the partial folder.
        const QString real = remote.target("ten.bin");
        const QString part = remote.target(".brevoli-partial/ten.bin");
        QVERIFY(writeLocalFile(place == "part" ? part : real, local));
        const QMap<QString, QString> questions{
            {"resume", messageBox(resumeQuestion)},
            {"older", olderCopyQuestion(real, 10)},
            {"reload", messageBox("File is already downloaded. Do you want to reload it ? The old file will be deleted")}};
        remote.answerer.clickButton(QMessageBox::StandardButton(answer));

        QVERIFY(clickRow(w, row));
        QCOMPARE(remote.answerer.seen(), QStringList{questions.value(question)});
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), queued ? 1 : 0);
        QCOMPARE(!transferIdle(w), queued);
        QVERIFY(waitIdle(w));
        if (after == "absent")
            QVERIFY(!QFileInfo::exists(real));
        else
            QCOMPARE(fileContents(real), after == "source" ? remote.source("d/ten.bin") : local);
        // A part is kept only while the question leaves it for later.
        const bool partKept = place == "part" && answer == QMessageBox::Cancel;
        QCOMPARE(QFileInfo::exists(part), partKept);
        QCOMPARE(QFileInfo::exists(remote.target(".brevoli-partial")), partKept);
        QVERIFY(!w.handlingClick());
        QCOMPARE(remote.answerer.seen().size(), 1);
    }

    void remoteSizeAbove32BitsComparedInFull()
    {
        QTemporaryDir save;
        QFile sparse(save.filePath("huge.iso"));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(5000000000LL));
        sparse.close();
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        answerer.clickButton(QMessageBox::No);

        QVERIFY(clickRow(*w, addRow(*w, "huge.iso", "12345678901")));
        QCOMPARE(answerer.seen(), QStringList{olderCopyQuestion(sparse.fileName(), 12345678901LL)});
        QCOMPARE(formOf(*w).listDownload->model()->rowCount(), 0);
        QCOMPARE(QFileInfo(sparse.fileName()).size(), 5000000000LL);
    }

    void clickDuringQuestionIsIgnored()
    {
        QTemporaryDir save;
        QVERIFY(writeLocalFile(save.filePath(".brevoli-partial/b.iso"), ""));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        QTreeWidgetItem* other = addRow(*w, "other.iso", "10");
        answerer.queue([&](QWidget* dialog) {
            QVERIFY(clickRow(*w, other));
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Cancel)->click();
        });

        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "10")));
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(formOf(*w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(*w));
        QVERIFY(!w->handlingClick());
    }

    // Only the very entry (path, server, port and module) is already queued.
    void alreadyQueued_data()
    {
        QTest::addColumn<QString>("queued");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("server");
        QTest::addColumn<uint>("port");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("text"); // the clicked entry's row when it is queued
        QTest::newRow("same entry") << "a/b.iso" << "a/b.iso" << localhost() << 873u << "pub" << true << QString();
        QTest::newRow("prefix of a queued name") << "a/b.iso.part" << "a/b.iso" << localhost() << 873u << "pub" << false
                                                 << "a/b.iso => 127.0.0.1/pub";
        QTest::newRow("other case") << "a/b.iso.part" << "A/B.ISO.PART" << localhost() << 873u << "pub" << false
                                    << "A/B.ISO.PART => 127.0.0.1/pub";
        QTest::newRow("longer than the queued name") << "a/b.iso" << "a/b.iso.part" << localhost() << 873u << "pub"
                                                     << false << "a/b.iso.part => 127.0.0.1/pub";
        QTest::newRow("same path in another module") << "a/b.iso" << "a/b.iso" << localhost() << 873u << "pub2" << false
                                                     << "a/b.iso => 127.0.0.1/pub2";
        QTest::newRow("same path on another server") << "a/b.iso" << "a/b.iso" << "127.0.0.2" << 873u << "pub" << false
                                                     << "a/b.iso => 127.0.0.2/pub";
        // Two daemons on one host serve modules of the same name.
        QTest::newRow("same path on another port") << "a/b.iso" << "a/b.iso" << localhost() << 8873u << "pub" << false
                                                   << "a/b.iso => 127.0.0.1:8873/pub";
    }
    void alreadyQueued()
    {
        QFETCH(QString, queued);
        QFETCH(QString, clicked);
        QFETCH(QString, server);
        QFETCH(uint, port);
        QFETCH(QString, module);
        QFETCH(bool, refused);
        QFETCH(QString, text);
        QTemporaryDir save, bin;
        // A transfer that runs until it is killed, so that nothing leaves the queue.
        PathOverride path(firstOnPath(fakeRsync(bin, "while :; do sleep 0.1; done")));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        // The rows of the module browsed, shown by the tree in place of any other's.
        const auto showRows = [&] {
            remoteTreeOf(*w)->clear();
            for (const QString& folder : {"a", "A"})
                addRow(*w, folder, "4096", true);
            QTreeWidgetItem* a = rowNamed(*w, "a");
            addRow(*w, "b.iso", "10", false, a);
            addRow(*w, "b.iso.part", "5", false, a);
            addRow(*w, "B.ISO.PART", "5", false, rowNamed(*w, "A"));
        };
        showRows();
        auto rowOf = [&](const QString& path) {
            const QStringList names = path.split('/');
            return rowNamed(*w, names[1], rowNamed(*w, names[0]));
        };
        QVERIFY(clickRow(*w, rowOf(queued)));
        QCOMPARE(queueTexts(*w), QStringList{queueEntry(queued)});
        if (refused)
            answerer.clickButton(QMessageBox::Ok);
        storeSaveFolder(server, module, save.path());
        setBrowsedModule(*w, server, port, module);
        showRows();

        QVERIFY(clickRow(*w, rowOf(clicked)));
        if (refused) {
            QCOMPARE(answerer.seen(), QStringList{messageBox("File is already downloading")});
            QCOMPARE(queueTexts(*w), QStringList{queueEntry(queued)});
        } else {
            QVERIFY(answerer.seen().isEmpty());
            QCOMPARE(queueTexts(*w), (QStringList{queueEntry(queued), text}));
        }
        QCOMPARE(transferOf(*w)->entry().path, queued);
    }

    // --- stopping -----------------------------------------------------------------

    void stopFromQueueStartsNextEntry()
    {
        BrowsedRemote remote;
        remote.daemon.writeSizedFile("pub", "big.bin", 20 * 1024 * 1024);
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // Slow enough for big.bin to be seen part way; the daemon is frozen there, so that it is
        // still under way when it is stopped, whatever the machine's pace.
        setBandwidth(w, 1, 1);
        QVERIFY(clickRow(w, treeRow(w, "big.bin")));
        QVERIFY(clickRow(w, treeRow(w, "second.txt")));
        QVERIFY(waitUntil([&] { return !transferOf(w)->progress().currentName.empty() && bytesIn(remote.save.path()) > 0; }));
        remote.daemon.freeze();
        // rsync's receiver is a process of its own, which may end after the one the window runs.
        const QList<qint64> rsyncs = rsyncProcesses(w);
        remote.answerer.clickButton(QMessageBox::Yes);

        QVERIFY(clickQueueRow(w, 0));
        remote.daemon.thaw();
        // The stop ends through rsync's own end: no retry question, the next entry runs.
        const QStringList next{queueEntry("second.txt", "pub", remote.daemon.port())};
        QVERIFY(waitUntil([&] { return queueTexts(w) == next; }));
        QCOMPARE(remote.answerer.seen(), QStringList{messageBox(stopQuestion)});
        // It starts once the pause between two transfers has passed.
        QVERIFY(waitUntil([&] { return !transferIdle(w) && transferOf(w)->entry().path == QStringLiteral("second.txt"); }));
        QVERIFY(transferOf(w)->stopReason() == StopReason::None);
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        // The part that came is kept apart from the name, and no more came.
        QVERIFY(waitUntil([&] { return std::none_of(rsyncs.begin(), rsyncs.end(), processRunning); }));
        const QString part = remote.target(".brevoli-partial/big.bin");
        QVERIFY(QFileInfo(part).size() > 0);
        QVERIFY(QFileInfo(part).size() < 20 * 1024 * 1024);
        QVERIFY(!QFileInfo::exists(remote.target("big.bin")));
        QCOMPARE(remote.answerer.seen().size(), 1);
    }

    // A stop waits for rsync's end without holding the window: it answers throughout, and
    // the end is handled once, whether rsync ends late or is killed after the bound.
    void stopKillsTransferIgnoringTermination_data()
    {
        QTest::addColumn<QByteArray>("onStop"); // the script's answer to the stop signal
        QTest::addColumn<bool>("killed");
        QTest::newRow("ignores the stop") << QByteArray("trap '' TERM") << true;
        QTest::newRow("ends two seconds later") << QByteArray("trap 'sleep 2; exit 20' TERM") << false;
    }
    void stopKillsTransferIgnoringTermination()
    {
        QFETCH(QByteArray, onStop);
        QFETCH(bool, killed);
        QTemporaryDir save, bin;
        PathOverride path(firstOnPath(
            fakeRsync(bin, onStop + "\necho 'receiving file list'\necho ready\nwhile :; do sleep 0.1; done")));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        transferOf(*w)->setStopWaitMs(3000);
        TraceCapture trace;
        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "10")));
        // Only once the script reports can it be sure to ignore the request.
        QVERIFY(waitUntil([&] { return formOf(*w).progressBar->format().startsWith(QStringLiteral("ready")); }));
        answerer.clickButton(QMessageBox::Yes);
        if (killed)
            answerer.clickButton(QMessageBox::Ok);
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [&] {
            longestGap = qMax(longestGap, sinceTick.restart());
        });
        ticks.start(0);
        sinceTick.start();

        QVERIFY(clickQueueRow(*w, 0));
        // The question is answered and rsync still runs: nothing waited for it.
        QVERIFY(transferOf(*w)->state() == Transfer::State::Stopping && transferOf(*w)->processId() != 0);
        QVERIFY(waitUntil([&] { return transferIdle(*w); }, 10000));
        ticks.stop();
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QCOMPARE(trace.contains("Process does not terminate after 30s, closing process"), killed);
        QCOMPARE(trace.lines().filter(QStringLiteral("Download finished with status")).size(), 1);
        QStringList boxes{messageBox(stopQuestion)};
        if (killed)
            boxes << messageBox("Rsync process crashed");
        QCOMPARE(answerer.seen(), boxes);
        QCOMPARE(formOf(*w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(*w));
        QVERIFY(formOf(*w).progressBar->isHidden());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void queueClicksWithoutRunningTransfer()
    {
        QTemporaryDir save;
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        addQueueRows(*w, {queueEntry("one"), queueEntry("two"), queueEntry("three")});
        answerer.clickButton(QMessageBox::Yes);
        answerer.clickButton(QMessageBox::Yes);

        QVERIFY(clickQueueRow(*w, 2));
        QCOMPARE(queueTexts(*w), (QStringList{queueEntry("one"), queueEntry("two")}));
        QCOMPARE(storedQueue(), queueTexts(*w));
        // A head entry left without a transfer goes on Yes, and no process is used.
        QVERIFY(clickQueueRow(*w, 0));
        QCOMPARE(queueTexts(*w), QStringList{queueEntry("two")});
        QCOMPARE(storedQueue(), queueTexts(*w));
        QVERIFY(transferIdle(*w));
        QCOMPARE(answerer.seen(),
                 (QStringList{messageBox("Do you want to delete this file from download queue ?"),
                              messageBox(stopQuestion)}));
    }

    // --- failed transfers ---------------------------------------------------------

    void refusedLoginAsksCredentialsAndRetries()
    {
        Remote remote;
        QVERIFY(remote.start());
        storeSaveFolder(localhost(), "priv", remote.save.path());
        // A wrong password from the environment, so that no prompt can reach a terminal.
        EnvOverride password("RSYNC_PASSWORD", "wrong");
        DialogAnswerer answerer;
        Window w;
        changeBrowsed(w, [&](Place& place) { place.module = QStringLiteral("priv"); });
        TraceCapture trace;
        answerer.enterText("carol");
        answerer.enterText("secret");
        answerer.clickButton(QMessageBox::Yes);

        QVERIFY(clickRow(w, addRow(w, "secret.txt", "15")));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.target("secret.txt")), remote.source("secret.txt", "priv"));
        QCOMPARE(answerer.seen().size(), 3);
        QCOMPARE(answerer.seen().at(2),
                 retryQuestion(rsyncErrorStrings.value(5) + "\nThe server said: auth failed on module priv"));
        QVERIFY(trace.contains(" -aXP --no-specials --no-devices [carol@127.0.0.1]::priv/secret.txt "));
        for (const QString& line : trace.lines())
            QVERIFY2(!QString(line).remove("secret.txt").contains("secret"), qPrintable(line));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // A file the server no longer has: no retry can bring it, none is offered, and the next
    // entry runs.
    void missingFileKeptAsFailedWithoutQuestion()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        TraceCapture trace;
        QVERIFY(clickRow(w, addRow(w, "nothere.txt", "10")));
        QVERIFY(clickRow(w, treeRow(w, "second.txt")));

        QVERIFY(waitSettled(w));
        QCOMPARE(remote.answerer.seen(), QStringList());
        QCOMPARE(queueTexts(w), QStringList{failedEntry(queueEntry("nothere.txt", "pub", remote.daemon.port()))});
        QCOMPARE(formOf(w).listDownload->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 QString("The server no longer has nothere.txt."));
        QCOMPARE(trace.lines().filter(remote.commandLine(QString(), "pub/nothere.txt")).size(), 1);
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        QVERIFY(!QFileInfo::exists(remote.target("nothere.txt")));
    }

    void exitCodeWithoutTextAsksOnlyToRetry()
    {
        QTemporaryDir save, bin;
        PathOverride path(firstOnPath(fakeRsync(bin, "exit 25")));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        answerer.clickButton(QMessageBox::No);

        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "10")));
        QVERIFY(waitSettled(*w));
        QCOMPARE(answerer.seen(), QStringList{retryQuestion(QString())});
    }

    void interruptedTransfer_data()
    {
        QTest::addColumn<bool>("exiting");
        QTest::newRow("while running") << false;
        QTest::newRow("while exiting") << true;
    }
    void interruptedTransfer()
    {
        QFETCH(bool, exiting);
        QTemporaryDir save, bin;
        // rsync is interrupted once the flag is there.
        const QString flag = bin.filePath(QStringLiteral("interrupt"));
        PathOverride path(firstOnPath(
            fakeRsync(bin, "while [ ! -e '" + flag.toUtf8() + "' ]; do sleep 0.05; done\nexit 20")));
        DialogAnswerer answerer;
        auto w = offlineWindow(save.path());
        QVERIFY(clickRow(*w, addRow(*w, "b.iso", "10")));
        QVERIFY(!transferIdle(*w));
        if (exiting) {
            // Interrupted while the quit question is open; it is declined afterwards.
            answerer.queue([&](QWidget* box) {
                QFile(flag).open(QIODevice::WriteOnly);
                QVERIFY(waitUntil([&] { return transferIdle(*w); }));
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
            });
            formOf(*w).actionExit->trigger();
            QVERIFY(!w->quitting());
            // Quitting decides about the queue: everything stays as it was.
            QCOMPARE(answerer.seen().size(), 1);
            QVERIFY(answerer.seen().first().contains(QStringLiteral("Quit Brevoli?")));
            QCOMPARE(queueTexts(*w), QStringList{queueEntry("b.iso")});
            QCOMPARE(runnerOf(*w)->runNumber(), quint64(1));
            QVERIFY(!formOf(*w).progressBar->isHidden());
        } else {
            answerer.clickButton(QMessageBox::No);
            QFile(flag).open(QIODevice::WriteOnly);
            // The end is handled in the same step that marks the transfer as ended.
            QVERIFY(waitUntil([&] { return transferIdle(*w); }));
            QCOMPARE(answerer.seen(), QStringList{retryQuestion(rsyncErrorStrings.value(20))});
            QCOMPARE(queueTexts(*w), QStringList{failedEntry(queueEntry("b.iso"))});
            QVERIFY(transferIdle(*w));
        }
    }

    void rsyncThatCannotStartIsAFailedTransfer_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no rsync on the path") << false;
        QTest::newRow("rsync not executable") << true;
    }
    void rsyncThatCannotStartIsAFailedTransfer()
    {
        QFETCH(bool, present);
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QTemporaryDir bin;
        if (present)
            fakeRsync(bin, "exit 0", false);
        std::optional<PathOverride> path;
        path.emplace(bin.path());
        QVERIFY(clickRow(w, treeRow(w, "readme.txt")));
        QVERIFY(clickRow(w, treeRow(w, "second.txt")));
        // The real rsync is back before the next entry starts.
        remote.answerer.queue([&](QWidget* dialog) {
            path.reset();
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
        });

        QVERIFY(waitSettled(w));
        QCOMPARE(remote.answerer.seen(),
                 QStringList{retryQuestion(startFailureText())});
        QCOMPARE(queueTexts(w), QStringList{failedEntry(queueEntry("readme.txt", "pub", remote.daemon.port()))});
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        QVERIFY(!QFileInfo::exists(remote.target("readme.txt")));
        QVERIFY(formOf(w).progressBar->isHidden());
    }

    void nextEntryWithoutSaveFolderIsDropped()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QVERIFY(clickRow(w, treeRow(w, "readme.txt")));
        const QString orphan = queueEntry("x.txt", "other");
        addQueueRows(w, {orphan});
        QVERIFY(clickRow(w, treeRow(w, "second.txt")));
        remote.answerer.cancel();
        remote.answerer.clickButton(QMessageBox::Ok);

        QVERIFY(waitIdle(w));
        QCOMPARE(remote.answerer.seen().size(), 2);
        QCOMPARE(remote.answerer.seen().at(0), QStringLiteral("Choose folder where to save file"));
        QVERIFY(remote.answerer.seen().at(1).contains(orphan));
        QCOMPARE(fileContents(remote.target("readme.txt")), remote.source("readme.txt"));
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        QVERIFY(!QSettings().contains("Folder/127.0.0.1/other"));
    }

    // A save folder that vanished is said once, before anything is queued (a click) or
    // started (entries queued before), with a chooser that opens where the folder was.
    void unusableSaveFolderIsSaidFirst_data()
    {
        QTest::addColumn<bool>("queuedBefore");
        QTest::addColumn<bool>("chooseAnother");
        QTest::newRow("clicked, another chosen") << false << true;
        QTest::newRow("clicked, declined") << false << false;
        QTest::newRow("queued, another chosen") << true << true;
        QTest::newRow("queued, declined") << true << false;
    }
    void unusableSaveFolderIsSaidFirst()
    {
        QFETCH(bool, queuedBefore);
        QFETCH(bool, chooseAnother);
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        const QString vanished = remote.save.filePath("vanished/deeper");
        storeSaveFolder(localhost(), "pub", vanished);
        QTemporaryDir other;
        QString chooserStart;
        remote.answerer.clickButton(chooseAnother ? QMessageBox::Yes : QMessageBox::No);
        if (chooseAnother)
            remote.answerer.chooseFolder(other.path(), &chooserStart);
        const QStringList files{"readme.txt", "second.txt"};
        if (queuedBefore) {
            addQueueRows(w, {queueEntry(files[0]), queueEntry(files[1])}, remote.daemon.port());
            runnerOf(w)->startNextIfIdle();
        } else {
            QVERIFY(clickRow(w, treeRow(w, files[0])));
        }

        const QString question = messageBox(QStringLiteral("The save folder %1 is missing or cannot be written into.\n"
                                                           "Yes chooses another save folder for 127.0.0.1/pub; No "
                                                           "downloads nothing into it for now.")
                                                .arg(vanished));
        if (chooseAnother) {
            QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 0 && transferIdle(w); }));
            QCOMPARE(remote.answerer.seen(), (QStringList{question, "Choose folder where to save file"}));
            QCOMPARE(chooserStart, remote.save.path());
            QCOMPARE(QSettings().value("Folder/127.0.0.1/pub").toString(), other.path());
            for (const QString& file : files.mid(0, queuedBefore ? 2 : 1))
                QCOMPARE(fileContents(other.filePath(file)), remote.source(file));
        } else {
            QCOMPARE(remote.answerer.seen(), QStringList{question});
            QVERIFY(transferIdle(w));
            QCOMPARE(formOf(w).listDownload->model()->rowCount(), queuedBefore ? 2 : 0);
            for (const QueueEntry& entry : queuedEntriesOf(w)) {
                QVERIFY(entry.state == EntryState::Failed);
                QCOMPARE(entry.failure, QStringLiteral("Brevoli cannot write into the save folder %1.").arg(vanished));
            }
        }
        QVERIFY(!QFileInfo::exists(vanished));
        QVERIFY(remote.answerer.unexpected().isEmpty());
    }

    // "Change save folder" opens the chooser in the module's save folder.
    void saveFolderChooserOpensInCurrentFolder()
    {
        BrowsedRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QString chooserStart;
        remote.answerer.chooseFolder(remote.save.path(), &chooserStart);
        formOf(w).DefaultSaveFolder->trigger();
        QCOMPARE(remote.answerer.seen(), QStringList{"Choose folder where to save file"});
        QCOMPARE(chooserStart, remote.save.path());
    }

    // --- the queue across runs ----------------------------------------------------

    void savedQueueHoldsExactlyItsEntries_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("three after five") << 5 << 3;
        QTest::newRow("empty after two") << 2 << 0;
    }
    void savedQueueHoldsExactlyItsEntries()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QStringList entries;
        for (int i = 0; i < before; ++i)
            entries << queueEntry(QStringLiteral("file%1").arg(i));
        {
            DialogAnswerer answerer;
            Window w;
            addQueueRows(w, entries);
            runnerOf(w)->save();
            while (formOf(w).listDownload->model()->rowCount() > after)
                formOf(w).listDownload->model()->removeRow(formOf(w).listDownload->model()->rowCount() - 1);
            runnerOf(w)->save();
        }
        QSettings settings;
        QVERIFY(!settings.childGroups().contains("Downloads"));
        settings.beginGroup("Queue");
        QStringList expectedGroups;
        for (int i = 1; i <= after; ++i)
            expectedGroups << QString::number(i);
        QStringList groups = settings.childGroups();
        groups.sort();
        expectedGroups.sort();
        QCOMPARE(groups, expectedGroups);
        QCOMPARE(settings.childKeys(), QStringList{"size"});
        QCOMPARE(settings.value("size").toInt(), after);
        settings.endGroup();
        QCOMPARE(storedQueue(), entries.mid(0, after));
        if (after == 0) {
            // Nothing is offered at the next start.
            DialogAnswerer answerer;
            Window w;
            QVERIFY(answerer.seen().isEmpty());
        }
    }

    void restoreStartsFirstEntryAndOthersWait()
    {
        Remote remote;
        // The first entry is held at its start until the window has been looked at: the start
        // lists the last server, and a small file could arrive, and leave the queue, meanwhile.
        remote.daemon.hold("pub/readme.txt");
        QVERIFY(remote.start());
        QSettings().remove("Folder");
        const QStringList entries{queueEntry("readme.txt"), queueEntry("a/b/c.txt"), queueEntry("second.txt")};
        storeQueue(entries, 3);
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        answerer.chooseFolder(remote.save.path());
        Window w;

        // The first entry had no save folder: the one chosen is kept for its module.
        QCOMPARE(QSettings().value("Folder/127.0.0.1/pub").toString(), remote.save.path());
        QCOMPARE(answerer.seen().size(), 2);
        QCOMPARE(answerer.seen().at(1), QStringLiteral("Choose folder where to save file"));
        // Stored as texts alone, the entries take the port their server was listed on.
        const uint port = remote.daemon.port();
        QCOMPARE(queueTexts(w), (QStringList{queueEntry("readme.txt", "pub", port), queueEntry("a/b/c.txt", "pub", port),
                                             queueEntry("second.txt", "pub", port)}));
        QCOMPARE(transferOf(w)->entry().path, QStringLiteral("readme.txt"));
        QCOMPARE(transferOf(w)->entry().port, uint(remote.daemon.port()));
        QVERIFY(!transferIdle(w));
        QVERIFY(!QFileInfo::exists(remote.target("c.txt")));
        QVERIFY(!QFileInfo::exists(remote.target("second.txt")));
        remote.daemon.release("pub/readme.txt");
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.target("readme.txt")), remote.source("readme.txt"));
        QCOMPARE(fileContents(remote.target("c.txt")), remote.source("a/b/c.txt"));
        QCOMPARE(fileContents(remote.target("second.txt")), remote.source("second.txt"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // A restored entry of a module with two stored logins asks which one, and says nothing
    // of a refusal: nothing was refused yet. The login picked fetches the file.
    void restoredMembersEntryAsksWhichLogin()
    {
        RsyncDaemon daemon;
        daemon.addMembersModule("priv", "Private stuff", {{"carol", "secret"}, {"dave", "other"}});
        daemon.writeFile("priv", "secret.txt", "for members\n");
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {"priv"}));
        for (const QString& user : {"carol", "dave"})
            storeSettings({{"Passwords/" + localhost() + "/priv/" + user, true}});
        setPassword(keychainKey("carol", localhost(), "priv"), "secret");
        setPassword(keychainKey("dave", localhost(), "priv"), "other");
        storeQueue({queueEntry("secret.txt", "priv")}, 1);
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        answerer.enterText("dave");
        Window w;
        QVERIFY(waitIdle(w));
        QCOMPARE(answerer.seen().size(), 2);
        QCOMPARE(answerer.seen().at(1),
                 QStringLiteral("Brevoli\nSelect the user you want to connect with or enter a new one"));
        QCOMPARE(fileContents(save.filePath("secret.txt")), QByteArray("for members\n"));
        QVERIFY2(daemon.logText().contains("priv/secret.txt from dave@"), qPrintable(daemon.logText()));
        QVERIFY(!daemon.logText().contains("auth failed"));
    }

    // Two daemons on one host, each with a module pub: a queue holding an entry of each
    // fetches each from its own daemon, at the first attempt and at a retry, however the
    // server's port is stored. The rows name the ports.
    void entriesOfTwoDaemonsOnOneHost()
    {
        RsyncDaemon first, second;
        first.addModule("pub");
        second.addModule("pub");
        first.writeFile("pub", "one.txt", "from the first daemon\n");
        // The head entry is held at its start until the window has been looked at: the start
        // lists the last server, and the queue could move on meanwhile.
        second.hold("pub/two.txt");
        QVERIFY(first.start());
        QVERIFY(second.start());
        QTemporaryDir save;
        // The server is stored with the first daemon's port, as its last listing left it.
        storeSettings(daemonSettings(first.port(), save.path(), {"pub"}));
        QSettings settings;
        settings.beginWriteArray("Queue", 2);
        const QList<QPair<QString, quint16>> queued{{"two.txt", second.port()}, {"one.txt", first.port()}};
        for (int i = 0; i < queued.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue("path", queued[i].first);
            settings.setValue("server", localhost());
            settings.setValue("port", queued[i].second);
            settings.setValue("module", "pub");
            settings.setValue("ipversion", 4);
            settings.setValue("loginKnown", true);
            settings.setValue("direction", "download");
            settings.setValue("state", "waiting");
        }
        settings.endArray();
        settings.sync();
        // The second daemon's file is not there yet when first asked for: once it is, the failed
        // entry is retried, and asked for again.
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        Window w;

        QCOMPARE(queueTexts(w), (QStringList{queueEntry("two.txt", "pub", second.port()),
                                             queueEntry("one.txt", "pub", first.port())}));
        second.release("pub/two.txt");
        QVERIFY(waitSettled(w));
        second.writeFile("pub", "two.txt", "from the second daemon\n");
        answerer.clickButton(QMessageBox::Retry);
        QVERIFY(clickQueueRow(w, 0));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(save.filePath("one.txt")), QByteArray("from the first daemon\n"));
        QCOMPARE(fileContents(save.filePath("two.txt")), QByteArray("from the second daemon\n"));
        QCOMPARE(requestsInLog(second, "pub/two.txt"), 2);
        QCOMPARE(requestsInLog(first, "pub/one.txt"), 1);
        QVERIFY(!first.logText().contains("two.txt"));
        QVERIFY(!second.logText().contains("one.txt"));
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // A restored entry whose stored password the server no longer takes: the login question
    // comes with the user filled in and the daemon's words, then asks for the password, and
    // the one that works replaces the stored one. The old one is tried once.
    void restoredEntryWithChangedPasswordAsksAgain()
    {
        RsyncDaemon daemon;
        daemon.addMembersModule("priv", "Private stuff", {{"carol", "fresh"}});
        daemon.writeFile("priv", "secret.txt", "for members\n");
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {"priv"}));
        storeSettings({{"Passwords/" + localhost() + "/priv/carol", true}});
        setPassword(keychainKey("carol", localhost(), "priv"), "secret");
        storeQueue({queueEntry("secret.txt", "priv")}, 1);
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        QString filledIn;
        answerer.queue([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            filledIn = input->textValue();
            input->done(QDialog::Accepted);
        });
        answerer.enterText("fresh");
        answerer.clickButton(QMessageBox::Yes);
        Window w;
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(save.filePath("secret.txt")), QByteArray("for members\n"));
        QCOMPARE(filledIn, QString("carol"));
        QCOMPARE(answerer.seen().size(), 4);
        QCOMPARE(answerer.seen().at(1),
                 QStringLiteral("Brevoli\nThe server refused the user carol for the module priv.\nThe server said: auth "
                                "failed on module priv\nSelect the user you want to connect with or enter a new one"));
        QCOMPARE(answerer.seen().at(2), QStringLiteral("Brevoli Request\nEnter password"));
        QCOMPARE(daemon.logText().count("for carol: password mismatch"), 1);
        bool found = false;
        QCOMPARE(getPassword(keychainKey("carol", localhost(), "priv"), &found), QString("fresh"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The server's port was never stored and it is not the last server: rsync's own port.
    void restoreWithoutServerPortUsesDefaultPort()
    {
        QTemporaryDir save, bin;
        const QString argumentsFile = bin.filePath("arguments");
        EnvOverride log("BREVOLI_FAKE_ARGS", argumentsFile.toLocal8Bit());
        PathOverride path(firstOnPath(fakeRsync(bin, "printf '%s\\n' \"$@\" > \"$BREVOLI_FAKE_ARGS\"")));
        storeSaveFolder("127.0.0.2", "pub", save.path());
        storeQueue({"f.txt => 127.0.0.2/pub"}, 1);
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        Window w;

        QCOMPARE(transferOf(w)->entry().port, 873u);
        QVERIFY(waitIdle(w));
        const QString expected = QStringList{"-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[127.0.0.2]::pub/f.txt", save.path() + '/'}
                                     .join('\n')
            + '\n';
        QCOMPARE(QString::fromUtf8(fileContents(argumentsFile)), expected);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void restoreWithoutSaveFolderLoadsNothing_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no folder chosen") << 2;
        QTest::newRow("negative count") << -1;
    }
    void restoreWithoutSaveFolderLoadsNothing()
    {
        QFETCH(int, rows);
        const QStringList entries{queueEntry("readme.txt"), queueEntry("second.txt")};
        storeQueue(entries, rows);
        DialogAnswerer answerer;
        // No entry can be read under a negative count: nothing is offered.
        if (rows > 0) {
            answerer.clickButton(QMessageBox::Yes);
            answerer.cancel();
            answerer.clickButton(QMessageBox::Ok);
        }
        Window w;

        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 0);
        QVERIFY(transferIdle(w));
        QVERIFY(formOf(w).progressBar->isHidden());
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(answerer.pending(), 0);
        QSettings settings;
        QCOMPARE(settings.value("Downloads/rows").toInt(), rows);
        QCOMPARE(settings.value("Downloads/1").toString(), entries.at(1));
        if (rows > 0) {
            QCOMPARE(answerer.seen().at(1), QStringLiteral("Choose folder where to save file"));
            QVERIFY(answerer.seen().at(2).contains("127.0.0.1/pub"));
        } else {
            QVERIFY(answerer.seen().isEmpty());
        }
    }

    // A queue stored paused and not restored now is kept for the next start, still paused,
    // when this run saves its own queue.
    void unrestoredPausedQueueStaysPaused_data()
    {
        QTest::addColumn<bool>("refused"); // else restored, but no save folder is chosen
        QTest::newRow("restore refused") << true;
        QTest::newRow("no save folder chosen") << false;
    }
    void unrestoredPausedQueueStaysPaused()
    {
        QFETCH(bool, refused);
        const QStringList entries{queueEntry("readme.txt")};
        QueueEntry stored;
        QVERIFY(parseQueueEntry(entries.first(), &stored));
        {
            QSettings settings;
            writeQueue(settings, {stored});
            writeQueuePaused(settings, true);
        }
        DialogAnswerer answerer;
        if (refused) {
            answerer.clickButton(QMessageBox::No);
        } else {
            answerer.clickButton(QMessageBox::Yes);
            answerer.cancel();
            answerer.clickButton(QMessageBox::Ok);
        }
        Window w;
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 0);
        runnerOf(w)->save();

        QSettings settings;
        QVERIFY(readQueuePaused(settings));
        QCOMPARE(windowdriver::storedQueue(), entries);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void deleteKeepsVisibleQueue()
    {
        DialogAnswerer answerer;
        Window w;
        const QStringList entries{queueEntry("one"), queueEntry("two")};
        addQueueRows(w, entries);
        runnerOf(w)->save();
        QVERIFY(QSettings().childGroups().contains("Queue"));
        runnerOf(w)->deleteStored();
        QVERIFY(!QSettings().childGroups().contains("Queue"));
        QVERIFY(!QSettings().childGroups().contains("Downloads"));
        QCOMPARE(queueTexts(w), entries);
    }
};

QTEST_MAIN(DownloadTest)
#include "tst_download.moc"
