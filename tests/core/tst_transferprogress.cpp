// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What rsync prints during a transfer, read into a file's or a folder's progress, and the
// words the window shows for it.

#include "coresupport.h"
#include "displaytext.h"
#include "printedtext.h"
#include "progressreader.h"
#include "progresstext.h"
#include "queueentry.h"
#include "transferend.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Every case puts this header before the names, because nothing before it is read as progress: in
// "greeting with a percent" a full progress line printed ahead of it leaves the name empty and all
// counts at zero.
const QByteArray list("receiving incremental file list\n");

// Builds one progress update as rsync prints it: a carriage return, the byte count right-aligned
// in 15 columns, the percent in 3, a fixed speed and time, then the optional counters. For
// example, update("2,048", "20") gives "\r" followed by ten spaces, "2,048", then "  20%", the
// speed and a trailing space.
QString update(const char* bytes, const char* percent, const char* counters = "")
{
    return QStringLiteral("\r%1 %2%    1.00MB/s    0:00:00 %3").arg(bytes, 15).arg(percent, 3).arg(counters);
}

// A finished file as rsync prints it: the name on its own line, a zero update, then the 100%
// update with its counters, closed by a newline so the reader takes the last update as complete.
QByteArray completed(const char* name, const char* bytes, const char* counters)
{
    return QByteArray(name) + "\n\r              0   0%    0.00kB/s    0:00:00  "
        + update(bytes, "100", counters).toUtf8() + '\n';
}

// Unit names handed to progressDisplay; the expected texts show 1,000-based steps, such as 1,500
// bytes shown as "1.50 KB".
const QStringList units{"B", "KB", "MB", "GB", "TB", "PB"};
// A fixed locale so the expected digit grouping, as in "1,201", does not depend on the machine
// running the tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

class TransferProgressTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }

    // The output comes in reads cut anywhere; every piece is read once, in order.
    void readsOutput_data()
    {
        // Each read is appended to one buffer before the reader runs, so a row can cut the output
        // at any byte.
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<qint64>("filesDone");
        QTest::addColumn<qint64>("filesKnown");
        QTest::addColumn<bool>("listComplete");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("name");
        // Bytes the reader leaves in the buffer after the last read: an update counts only once a
        // "\r" or "\n" closes it.
        QTest::addColumn<QByteArray>("left");

        // As rsync 3.5 printed a file of a daemon's module.
        QTest::newRow("one file") << QByteArrayList{"Welcome to test daemon\n\n" + list + "big.iso\n\r          0   0%"
                                                    "    0.00kB/s    0:00:00  \r     20,971,520 100%    1.03GB/s  "
                                                    "  0:00:00 (xfr#1, to-chk=0/1)\n"}
                                  << false << qint64(1) << qint64(1) << true << qint64(20971520) << 100 << "big.iso"
                                  << QByteArray();
        // An upload: rsync sends, and says so.
        QTest::newRow("upload") << QByteArrayList{"sending incremental file list\n" + completed("b.iso", "2,048", "(xfr#1, to-chk=0/1)")}
                                << false << qint64(1) << qint64(1) << true << qint64(2048) << 100 << "b.iso"
                                << QByteArray();
        // ir-chk=1098/1201 means 1,098 of 1,201 known files are still to check, so 1201 - 1098 =
        // 103 are done and the list is not yet whole; the bytes add up as 1,100 + 2,835 = 3,935.
        const QByteArray folder = list + "t/\n" + completed("t/a", "1,100", "(xfr#1, ir-chk=1099/1201)")
            + completed("t/b", "2,835", "(xfr#2, ir-chk=1098/1201)");
        // Expects 103 of 1,201 files done, 3,935 bytes, and t/b as the current name.
        QTest::newRow("folder, list still growing")
            << QByteArrayList{folder} << true << qint64(103) << qint64(1201) << false << qint64(3935) << 100 << "t/b"
            << QByteArray();
        // to-chk=0/10101 marks the list as whole, and all 10,101 files as done; adding 5 bytes
        // makes 3,940.
        QTest::newRow("folder, whole list")
            << QByteArrayList{folder + completed("t/c", "5", "(xfr#3, to-chk=0/10101)")} << true << qint64(10101)
            << qint64(10101) << true << qint64(3940) << 100 << "t/c" << QByteArray();
        // Cut inside an update, inside a name's UTF-8 and between "\r" and the update.
        QTest::newRow("reads cut anywhere")
            << QByteArrayList{list + "d/\nd/\xc3", "\xa9t\xc3\xa9\n\r", "     0   0%  0.00kB/s  0:00:00  \r   1,2",
                              "00  60%  1.00kB/s  0:00:01"}
            << false << qint64(0) << qint64(0) << false << qint64(0) << 0 << QString::fromUtf8("d/été")
            << QByteArray("   1,200  60%  1.00kB/s  0:00:01");
        // Without a closing "\r" the update stays pending, minus its leading "\r", and no bytes
        // are counted yet.
        QTest::newRow("update on its way")
            << QByteArrayList{list + "big.iso\n" + update("1,048,576", "50").toUtf8()} << false << qint64(0)
            << qint64(0) << false << qint64(0) << 0 << "big.iso" << update("1,048,576", "50").mid(1).toUtf8();
        // The closing "\r" makes the same update readable: 1,048,576 bytes at 50%.
        QTest::newRow("the file's bytes so far")
            << QByteArrayList{list + "big.iso\n" + update("1,048,576", "50").toUtf8() + "\r"} << false << qint64(0)
            << qint64(0) << false << qint64(1048576) << 50 << "big.iso" << QByteArray();
        // Of updates in a row, the last one that can be read counts; a file's last update
        // (its counters) always does.
        QTest::newRow("updates in a row, one read")
            << QByteArrayList{list + "big.iso\n" + (update("1,024", "10") + update("2,048", "20") + '\r').toUtf8()}
            << false << qint64(0) << qint64(0) << false << qint64(2048) << 20 << "big.iso" << QByteArray();
        // The trailing "--" and "?" updates cannot be read, so the 2,048 bytes at 20% before them
        // still stand.
        QTest::newRow("unreadable update last in a row")
            << QByteArrayList{list + "big.iso\n" + (update("1,024", "10") + update("2,048", "20")).toUtf8()
                              + "\r  --\r  ?\n"}
            << false << qint64(0) << qint64(0) << false << qint64(2048) << 20 << "big.iso" << QByteArray();
        // The first update carries to-chk=1/3, so its 100 bytes move to the finished total, with 3
        // - 1 = 2 files done; the next update adds 50 current bytes, giving 150 in all.
        QTest::newRow("counters inside a row of updates")
            << QByteArrayList{list + "t/\nt/a\n"
                              + (update("100", "100", "(xfr#1, to-chk=1/3)") + update("50", "50") + '\r').toUtf8()}
            << true << qint64(2) << qint64(3) << true << qint64(150) << 50 << "t/a" << QByteArray();
        // A name on its own line is a name, whatever it looks like.
        QTest::newRow("name like an update")
            << QByteArrayList{list + "  1,024  7%  1.00kB/s  0:00:09\n"} << false << qint64(0) << qint64(0) << false
            << qint64(0) << 0 << "  1,024  7%  1.00kB/s  0:00:09" << QByteArray();
        // The progress line before the list header is ignored, counters included.
        QTest::newRow("greeting with a percent")
            << QByteArrayList{"Mirror 100% full\n\r  1 100%  1kB/s 0:00:00 (xfr#1, to-chk=0/9)\n" + list}
            << false << qint64(0) << qint64(0) << false << qint64(0) << 0 << "" << QByteArray();
        // to-chk=5/4 has more left than the total, so the file counts stay zero, while the
        // update's 10 bytes at 100% still count.
        QTest::newRow("counters that do not add up")
            << QByteArrayList{list + completed("f", "10", "(xfr#1, to-chk=5/4)")} << false << qint64(0)
            << qint64(0) << false << qint64(10) << 100 << "f" << QByteArray();
        // A 19-digit byte count is rejected even though "\r" closes it, so the bytes stay zero
        // while the name still counts.
        QTest::newRow("count beyond 18 digits")
            << QByteArrayList{list + "f\n\r 1,000,000,000,000,000,000 1% 1kB/s 0:00:00\r"} << false << qint64(0)
            << qint64(0) << false << qint64(0) << 0 << "f" << QByteArray();
    }
    // Feeds the reads in order through one pending buffer, as a running transfer would, and checks
    // the state after the last one.
    void readsOutput()
    {
        QFETCH(QByteArrayList, reads);
        QByteArray pending;
        TransferProgress progress;
        for (const QByteArray& read : reads) {
            pending += read;
            readTransferOutput(&pending, &progress);
        }
        QTEST(progress.folder, "folder");
        QTEST(progress.filesDone, "filesDone");
        QTEST(progress.filesKnown, "filesKnown");
        QTEST(progress.listComplete, "listComplete");
        // Finished bytes plus the current file's bytes, so one column covers both single files and
        // folders.
        QTEST(progress.bytesDone + progress.currentBytes, "bytes");
        QTEST(progress.currentPercent, "percent");
        // Names are kept in rsync's escaped form and compared once decoded.
        QTEST(decodeEscapedName(progress.currentName), "name");
        QTEST(pending, "left");
    }

    // rsync's escapes in a name are decoded for the bar; control characters are shown.
    void display_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");

        // The speed text comes straight from rsync's "1.00MB/s", and the tool tip shows the entry
        // path with the percent.
        QTest::newRow("file as before")
            << list + "b.iso\n" + update("1,048,576", "50").toUtf8() + '\r' << qint64(500) << 50
            << progressBarText("b.iso", "1.00MB/s") << "Downloading pub/b.iso\n50%";
        // rsync's "\#012" escape is the octal code of a newline, which the bar shows as the
        // visible symbol U+240A.
        QTest::newRow("file with an escape")
            << list + "a\\#012b\n" << qint64(0) << 0 << progressBarText(QString::fromUtf8("a\u240ab"), "")
            << "Downloading pub/b.iso\n0%";
        // With 102 of 1,201 files done the percent is 102 / 1201 ≈ 8.5, shown as 8; 1,500 bytes in
        // 1,000 ms give 1.50 KB/s, and the time left is not shown while the list still grows.
        QTest::newRow("folder, list still growing")
            << list + "t/\n" + completed("t/a", "1,500", "(xfr#1, ir-chk=1099/1201)") + "t/b\n" << qint64(1000) << 8
            << QString::fromUtf8("102 of 1,201 files found so far · 1.50 KB · 1.50 KB/s   t/b")
            << "Downloading pub/b.iso\n102 of 1,201 files found so far";
        // 2,000,000 bytes in 2,000 ms give 1.00 MB/s; the "0:06 left" matches 2,000 ms × 3 files
        // left / 1 done.
        QTest::newRow("folder, time left once the list is whole")
            << list + completed("t/a", "2,000,000", "(xfr#1, to-chk=3/4)") << qint64(2000) << 25
            << QString::fromUtf8("1 of 4 files · 2.00 MB · 1.00 MB/s · 0:06 left   t/a")
            << "Downloading pub/b.iso\n1 of 4 files";
        // Before the first full second no time left is shown, though the list is whole.
        QTest::newRow("folder, no estimate in the first second")
            << list + completed("t/a", "20", "(xfr#1, to-chk=3/4)") << qint64(999) << 25
            << QString::fromUtf8("1 of 4 files · 20 B · 20 B/s   t/a") << "Downloading pub/b.iso\n1 of 4 files";
        // 4,096 bytes shown as "4.09 KB" means the figure is cut, not rounded; 4,096 bytes over
        // 3,600 s give 1 B/s, and with no files left the time left is 0:00.
        QTest::newRow("folder done")
            << list + completed("t/z", "4,096", "(xfr#9, to-chk=0/10)") << qint64(3600000) << 100
            << QString::fromUtf8("10 of 10 files · 4.09 KB · 1 B/s · 0:00 left   t/z")
            << "Downloading pub/b.iso\n10 of 10 files";
    }
    // Reads the whole output in one call, then builds the bar and the tray tip for a download of
    // pub/b.iso.
    void display()
    {
        QFETCH(QByteArray, output);
        QFETCH(qint64, elapsedMs);
        QByteArray pending = output;
        TransferProgress progress;
        readTransferOutput(&pending, &progress);
        const ProgressDisplay shown = progressDisplay(progress, elapsedMs, units, english);
        QTEST(shown.percent, "percent");
        QTEST(shown.text, "text");
        QueueEntry entry;
        entry.path = QStringLiteral("pub/b.iso");
        QTEST(trayToolTipText(entry, progress, english), "toolTip");
    }

    // An upload's tool tip names the local file or folder it sends.
    void trayToolTipOfAnUpload()
    {
        // For an upload the tip names localSource rather than the entry path, and a fresh progress
        // shows 0%.
        QueueEntry entry;
        entry.path = QStringLiteral("photos");
        entry.direction = TransferDirection::Upload;
        entry.localSource = QStringLiteral("/home/ann/b.iso");
        QCOMPARE(trayToolTipText(entry, TransferProgress(), english), QStringLiteral("Uploading /home/ann/b.iso\n0%"));
    }

    // Expects m:ss below an hour and h:mm:ss from there on, with hours not wrapping at 24: 3600 ×
    // 26 + 61 seconds gives 26:01:01.
    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "0:00";
        QTest::newRow("seconds") << qint64(9) << "0:09";
        QTest::newRow("minutes") << qint64(3599) << "59:59";
        QTest::newRow("hours") << qint64(3600 * 26 + 61) << "26:01:01";
    }
    void durations()
    {
        QFETCH(qint64, seconds);
        QTEST(durationText(seconds), "text");
    }

    void missing_data()
    {
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        const QByteArray refused("rsync: [sender] send_files failed to open \"a/locked\" (in pub): Permission denied (13)\n");
        // The code 23 summary line that closes a partial transfer; it is not itself counted as a
        // file.
        const QByteArray end("rsync error: some files/attrs were not transferred (see previous errors) (code 23) at "
                             "main.c(1956) [generator=3.5.0]\n");
        // As rsync 3.5 printed them when its daemon could not read two files.
        QTest::newRow("refused")
            << refused + "rsync: [sender] send_files failed to open \"a/b/locked2\" (in pub): Permission denied (13)\n"
                + end
            << 2
            << "2 files of the folder did not arrive:\n" + QString::fromUtf8(refused).trimmed()
                + "\nrsync: [sender] send_files failed to open \"a/b/locked2\" (in pub): Permission denied (13)";
        QTest::newRow("vanished")
            << QByteArray("file has vanished: \"/t/gone\" (in pub)\nrsync warning: some files vanished before they "
                          "could be transferred (code 24) at main.c(1865) [generator=3.5.0]\n")
            << 1 << "1 file of the folder did not arrive:\nfile has vanished: \"/t/gone\" (in pub)";
        // Failures to set times or extended attributes are not counted as missing files, so the
        // count is 0 and the text empty.
        QTest::newRow("attributes only")
            << QByteArray("rsync: [generator] failed to set times on \"/s/t\": Operation not permitted (1)\n"
                          "rsync: [receiver] rsync_xal_set: lsetxattr(\"/s/u\",\"user.x\") failed: Operation not "
                          "supported (95)\n")
                + end
            << 0 << QString();
        // A daemon's @ERROR line names no file, so nothing is counted.
        QTest::newRow("the daemon's words") << QByteArray("@ERROR: Unknown module 'nope'\n") + end << 0 << QString();
        QByteArray many;
        for (int i = 0; i < 7; ++i)
            many += refused;
        // Seven refusals give a count of 7, but only the first five lines are listed, followed by
        // "and 2 more"; the five-newline string becomes five copies of the refused line, and
        // trimming drops the last newline.
        QTest::newRow("the first few")
            << many << 7
            << "7 files of the folder did not arrive:\n" + QString(5, '\n').replace("\n", QString::fromUtf8(refused))
                       .trimmed()
                + "\nand 2 more";
        // The escape byte in a name is shown as the symbol U+241B, so no raw control sequence
        // reaches the text.
        QTest::newRow("control character in a name")
            << QByteArray("file has vanished: \"a\x1b[2Jb\" (in pub)\n") << 1
            << QString::fromUtf8("1 file of the folder did not arrive:\nfile has vanished: \"a\u241b[2Jb\" (in pub)");
    }
    void missing()
    {
        QFETCH(QByteArray, errors);
        const MissingFiles missing = missingFiles(errors);
        QTEST(missing.count, "count");
        // At most five lines are kept, however many files are missing.
        QVERIFY(missing.firstLines.size() <= 5);
        QTEST(missingFilesText(missing), "text");
    }

    // Only rsync's partial-transfer codes say which files did not arrive, in place of its
    // first words.
    void missingInTheEnd_data()
    {
        // Every row expects the kind Failed; only codes 23 and 24 with missing files, from an
        // rsync that did start, put the missing-files text into the end.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("startFailed");
        QTest::addColumn<int>("missing");
        QTest::addColumn<bool>("told");
        QTest::newRow("partial transfer") << 23 << false << 2 << true;
        QTest::newRow("vanished files") << 24 << false << 1 << true;
        QTest::newRow("nothing missing") << 23 << false << 0 << false;
        QTest::newRow("another failure") << 12 << false << 2 << false;
        QTest::newRow("rsync missing") << 23 << true << 2 << false;
    }
    void missingInTheEnd()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, startFailed);
        QFETCH(int, missing);
        QFETCH(bool, told);
        TransferFacts facts;
        facts.exitCode = exitCode;
        facts.startFailed = startFailed;
        facts.missing.count = missing;
        for (int i = 0; i < missing; ++i)
            facts.missing.firstLines << QStringLiteral("file has vanished: \"f%1\" (in pub)").arg(i);
        const TransferEnd end = classifyTransferEnd(facts);
        QCOMPARE(int(end.kind), int(TransferEnd::Failed));
        // When told, the text must be exactly what missingFilesText makes of the same facts, and
        // otherwise empty.
        QCOMPARE(end.missingFiles, told ? missingFilesText(facts.missing) : QString());
        QVERIFY(!told || end.missingFiles.startsWith(QString::number(missing)));
    }
};

// Runs the tests under a QCoreApplication, with no window system needed.
QTEST_GUILESS_MAIN(TransferProgressTest)
#include "tst_transferprogress.moc"
