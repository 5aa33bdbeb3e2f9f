// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Queue entry texts, progress output and the transfer command line.
#include "tools.h"

#include <QtTest>

// Registers the list of percentages as a metatype so that progress_data can carry it as a
// test-data column and progress can fetch it.
Q_DECLARE_METATYPE(QList<int>)

class QueueTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a path, a server and a service, together with the queue text "path =>
    // server/service" they must form. The rows show that the path may hold " => " and slashes of
    // its own, the server may be an IPv6 address, and blanks survive everywhere.
    void entryTextRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        QTest::newRow("file in a folder") << "a/b.iso" << "192.0.2.10" << "pub" << "a/b.iso => 192.0.2.10/pub";
        QTest::newRow("top-level file") << "readme.txt" << "mirror.example.org" << "pub"
                                        << "readme.txt => mirror.example.org/pub";
        QTest::newRow("path holding the separator") << "x => y/z => w.txt" << "192.0.2.10" << "pub"
                                                    << "x => y/z => w.txt => 192.0.2.10/pub";
        QTest::newRow("ipv6 server") << "a/b" << "2001:db8::1" << "mod" << "a/b => 2001:db8::1/mod";
        QTest::newRow("blanks in names") << "my dir/my file" << "192.0.2.10" << "my module"
                                         << "my dir/my file => 192.0.2.10/my module";
    }
    // Builds the text from the three fields and then parses the same text back, so the format and
    // the parser are checked against each other on every row.
    void entryTextRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QString, server);
        QFETCH(QString, service);
        QFETCH(QString, text);
        QCOMPARE(queueEntryText(path, server, service), text);
        QueueEntry entry;
        QVERIFY(parseQueueEntry(text, &entry));
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.server, server);
        QCOMPARE(entry.service, service);
    }

    // Each row is a text that parseQueueEntry must reject.
    void invalidEntryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no slash") << "a => server";
        QTest::newRow("no separator") << "a/b.iso";
        // The only separator here follows the last slash, so no slash is left to split the server
        // from the service, and the text is refused.
        QTest::newRow("separator only after the last slash") << "a/b => c";
        // The separator counts only with a blank on each side.
        QTest::newRow("separator without blanks") << "a=>192.0.2.10/pub";
    }
    void invalidEntryText()
    {
        QFETCH(QString, text);
        QueueEntry entry;
        // Seeds the path so that the test can see a rejected parse leave the entry as it was.
        entry.path = QStringLiteral("untouched");
        QVERIFY(!parseQueueEntry(text, &entry));
        QCOMPARE(entry.path, QStringLiteral("untouched"));
    }

    // Each line is output as one read delivers it, cut into pieces at carriage returns. A piece
    // yields an update only if it holds at least four blank-separated fields: byte count,
    // percentage, speed and time.
    void progress_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QStringList>("speeds");
        // The leading carriage return gives an empty first piece, which must yield nothing, and
        // the two later pieces give 0 and 50.
        QTest::newRow("two updates in one read")
            << "\r         32,768   0%    0.00kB/s    0:00:00\r      1,048,576  50%   10.00MB/s    0:00:01"
            << QList<int>{0, 50} << QStringList{"0.00kB/s", "10.00MB/s"};
        // The counters in brackets after the fourth field, and the final line feed, still leave
        // 100 and the speed readable.
        QTest::newRow("final update with counters")
            << "\r     20,971,520 100%    1.03GB/s    0:00:00 (xfr#1, to-chk=0/1)\n" << QList<int>{100}
            << QStringList{"1.03GB/s"};
        QTest::newRow("fewer than four fields") << "1,048,576  50%   10.00MB/s\n" << QList<int>{} << QStringList{};
        // The second piece "2,048 14%" has only two fields and is dropped, so only 7 is reported.
        QTest::newRow("leftover fields ignored")
            << "1,024 7% 1.00kB/s 0:00:09\r2,048 14%" << QList<int>{7} << QStringList{"1.00kB/s"};
        QTest::newRow("percentage that is not a number") << "1,024 x% 1.00kB/s 0:00:09" << QList<int>{}
                                                         << QStringList{};
    }
    void progress()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, percents);
        QFETCH(QStringList, speeds);
        QList<int> gotPercents;
        QStringList gotSpeeds;
        const QByteArray printed = line.toUtf8();
        // Splitting at carriage returns follows how the output overwrites its line, so each piece
        // is parsed on its own.
        for (const QByteArray& piece : printed.split('\r')) {
            ProgressPiece update;
            if (parseProgressPiece(std::string_view(piece.constData(), size_t(piece.size())), &update)) {
                gotPercents << update.percent;
                // The speed is built from its data pointer and size, not read as a terminated
                // string.
                gotSpeeds << QString::fromUtf8(update.speed.data(), int(update.speed.size()));
            }
        }
        QCOMPARE(gotPercents, percents);
        QCOMPARE(gotSpeeds, speeds);
    }

    void barText()
    {
        // With empty name and speed, the three blanks, "%p%", the tab and the blank after it
        // remain.
        QCOMPARE(progressBarText("b.iso", "10.00MB/s"), QStringLiteral("b.iso   %p%\t 10.00MB/s"));
        QCOMPARE(progressBarText(QString(), QString()), QStringLiteral("   %p%\t "));
    }

    // The rows fix the order of arguments: an optional --bwlimit first, then the address family,
    // the port, -aXP, the source "[host]::service/path" and the destination with a slash added.
    void transferCommandLine_data()
    {
        QTest::addColumn<QString>("bandwidthLimit");
        QTest::addColumn<int>("ipversion");
        QTest::addColumn<uint>("checked");
        QTest::addColumn<QString>("hostPart");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ipv4, no user, no limit")
            << QString() << 4 << 4u << "192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"-4", "--port", "873", "-aXP", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        QTest::newRow("limit first")
            << "2M" << 4 << 4u << "192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"--bwlimit=2M", "-4", "--port", "873", "-aXP", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        // With ipversion 0, no -4 is given even though the address check found version 4.
        QTest::newRow("version unknown: no family argument")
            << QString() << 0 << 4u << "192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"--port", "873", "-aXP", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        QTest::newRow("family argument from the address check")
            << QString() << 6 << 6u << "2001:db8::1" << "pub" << "a" << "/dl"
            << QStringList{"-6", "--port", "873", "-aXP", "[2001:db8::1]::pub/a", "/dl/"};
        // The user stays inside the brackets, before the host.
        QTest::newRow("user in the brackets")
            << QString() << 4 << 4u << "carol@192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"-4", "--port", "873", "-aXP", "[carol@192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        // The blanks at both ends of the path and of the save folder are kept, and the slash goes
        // after the trailing blank, giving "/home/u/dl /".
        QTest::newRow("blanks of names kept")
            << QString() << 4 << 4u << "192.0.2.10" << "pub" << " lead/trail.txt " << "/home/u/dl "
            << QStringList{"-4", "--port", "873", "-aXP", "[192.0.2.10]::pub/ lead/trail.txt ", "/home/u/dl /"};
    }
    void transferCommandLine()
    {
        TransferRequest request;
        QFETCH(QString, bandwidthLimit);
        QFETCH(int, ipversion);
        QFETCH(uint, checked);
        QFETCH(QString, hostPart);
        QFETCH(QString, service);
        QFETCH(QString, path);
        QFETCH(QString, savePath);
        QFETCH(QStringList, arguments);
        request.bandwidthLimit = bandwidthLimit;
        request.ipversion = ipversion;
        request.checkedIpversion = checked;
        // The same port for every row, so "873" appears in every expected list.
        request.port = 873;
        request.hostPart = hostPart;
        request.service = service;
        request.path = path;
        request.savePath = savePath;
        QCOMPARE(transferArguments(request), arguments);
    }
};

// Runs without an application object, so every function tested here must work without one.
QTEST_APPLESS_MAIN(QueueTest)
#include "tst_queue.moc"
