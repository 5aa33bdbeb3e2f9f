// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Queue entry texts and values, what starts next, the queue in the settings, progress output,
// the transfer command line and the end of a transfer.
#include "complaint.h"
#include "localfolders.h"
#include "progressreader.h"
#include "progresstext.h"
#include "queueentry.h"
#include "queueleft.h"
#include "queueorder.h"
#include "queuestorage.h"
#include "rsynccommand.h"
#include "savefolders.h"
#include "transferend.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Registers the list types used as table columns, so that addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<qint64>)

class QueueTest : public QObject
{
    Q_OBJECT
private slots:
    // The text is the path, ' => ', then server and module joined by a slash. The server part is
    // taken from after the final separator, so a path that holds ' => ' itself comes back whole,
    // and an IPv6 address needs no brackets here.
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
    void entryTextRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QString, server);
        QFETCH(QString, service);
        QFETCH(QString, text);
        // The same values are turned into text and parsed back, so each row checks both directions
        // of the conversion.
        QCOMPARE(queueEntryText(path, server, service), text);
        QueueEntry entry;
        QVERIFY(parseQueueEntry(text, &entry));
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.server, server);
        QCOMPARE(entry.service, service);
    }

    // Each row lacks something the parser needs: a ' => ' with a blank on both sides, and a slash
    // between server and module after the final separator.
    void invalidEntryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no slash") << "a => server";
        QTest::newRow("no separator") << "a/b.iso";
        QTest::newRow("separator only after the last slash") << "a/b => c";
        QTest::newRow("separator without blanks") << "a=>192.0.2.10/pub";
    }
    void invalidEntryText()
    {
        QFETCH(QString, text);
        QueueEntry entry;
        // The path is set beforehand so that the check can show a refused text leaves the entry
        // unchanged.
        entry.path = QStringLiteral("untouched");
        QVERIFY(!parseQueueEntry(text, &entry));
        QCOMPARE(entry.path, QStringLiteral("untouched"));
    }

    // rsync rewrites its progress line with carriage returns, so one read can hold several
    // updates. A piece counts only when it has at least four fields and a numeric percentage. Its
    // percent and its third field, the speed, are kept, and any fields after the fourth, such as
    // the transfer counters, are ignored.
    void progress_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QStringList>("speeds");
        QTest::newRow("two updates in one read")
            << "\r         32,768   0%    0.00kB/s    0:00:00\r      1,048,576  50%   10.00MB/s    0:00:01"
            << QList<int>{0, 50} << QStringList{"0.00kB/s", "10.00MB/s"};
        QTest::newRow("final update with counters")
            << "\r     20,971,520 100%    1.03GB/s    0:00:00 (xfr#1, to-chk=0/1)\n" << QList<int>{100}
            << QStringList{"1.03GB/s"};
        QTest::newRow("fewer than four fields") << "1,048,576  50%   10.00MB/s\n" << QList<int>{} << QStringList{};
        // The last piece, '2,048 14%', has only two fields and yields nothing, so an update cut
        // off at the end of a read is not reported.
        QTest::newRow("leftover fields ignored")
            << "1,024 7% 1.00kB/s 0:00:09\r2,048 14%" << QList<int>{7} << QStringList{"1.00kB/s"};
        QTest::newRow("percentage that is not a number") << "1,024 x% 1.00kB/s 0:00:09" << QList<int>{}
                                                         << QStringList{};
    }
    // Only pieces the parser accepts are collected, so the expected lists hold one value per
    // accepted piece, in the order printed.
    void progress()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, percents);
        QFETCH(QStringList, speeds);
        QList<int> gotPercents;
        QStringList gotSpeeds;
        const QByteArray printed = line.toUtf8();
        // A leading carriage return gives an empty first piece, which must be refused rather than
        // counted as an update.
        for (const QByteArray& piece : printed.split('\r')) {
            ProgressPiece update;
            if (parseProgressPiece(std::string_view(piece.constData(), size_t(piece.size())), &update)) {
                gotPercents << update.percent;
                gotSpeeds << QString::fromUtf8(update.speed.data(), int(update.speed.size()));
            }
        }
        QCOMPARE(gotPercents, percents);
        QCOMPARE(gotSpeeds, speeds);
    }

    // '%p' is QProgressBar's placeholder for the percentage and is left for the bar to fill in.
    // The name goes before it with three blanks, and a tab and a blank go before the speed, even
    // when both texts are empty.
    void barText()
    {
        QCOMPARE(progressBarText("b.iso", "10.00MB/s"), QStringLiteral("b.iso   %p%\t 10.00MB/s"));
        QCOMPARE(progressBarText(QString(), QString()), QStringLiteral("   %p%\t "));
    }

    // The arguments come in a fixed order: the bandwidth limit when set, -4 or -6, the port, the
    // partial folder, -aXP, the two options that skip special files and devices, the source as
    // '[host]::module/path', and the save folder with a slash added.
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
            << QStringList{"-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        QTest::newRow("limit first")
            << "2M" << 4 << 4u << "192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"--bwlimit=2M", "-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        // An ipversion of 0 gives no family argument, even though the checked version is 4.
        QTest::newRow("version unknown: no family argument")
            << QString() << 0 << 4u << "192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        QTest::newRow("family argument from the address check")
            << QString() << 6 << 6u << "2001:db8::1" << "pub" << "a" << "/dl"
            << QStringList{"-6", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[2001:db8::1]::pub/a", "/dl/"};
        QTest::newRow("user in the brackets")
            << QString() << 4 << 4u << "carol@192.0.2.10" << "pub" << "a/b.iso" << "/home/u/dl"
            << QStringList{"-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[carol@192.0.2.10]::pub/a/b.iso", "/home/u/dl/"};
        // Blanks at either end of the path and of the save folder are kept inside their arguments,
        // and the slash goes after the save folder's trailing blank.
        QTest::newRow("blanks of names kept")
            << QString() << 4 << 4u << "192.0.2.10" << "pub" << " lead/trail.txt " << "/home/u/dl "
            << QStringList{"-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-specials", "--no-devices", "[192.0.2.10]::pub/ lead/trail.txt ", "/home/u/dl /"};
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
        // Every row uses port 873, which is why '--port 873' appears in each expected list.
        request.port = 873;
        request.hostPart = hostPart;
        request.service = service;
        request.path = path;
        request.savePath = savePath;
        QCOMPARE(transferArguments(request), arguments);
    }

    // An upload sends a local name after "--", into a folder of the module, and never
    // anything that removes files on the server.
    void uploadCommandLine_data()
    {
        // An upload keeps a download's limit, family, port, partial folder and -aXP, but not
        // --no-specials or --no-devices. The local source comes after '--', and the target is
        // '[host]::module/' followed by the target folder with a slash, or nothing at the module's
        // root.
        QTest::addColumn<QString>("bandwidthLimit");
        QTest::addColumn<int>("ipversion");
        QTest::addColumn<QString>("hostPart");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("file into a folder")
            << QString() << 4 << "192.0.2.10" << "photos" << "/home/u/a.jpg" << QStringList()
            << QStringList{"-4", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--", "/home/u/a.jpg", "[192.0.2.10]::in/photos/"};
        QTest::newRow("into the root, limit, user, refused option")
            << "2M" << 6 << "carol@2001:db8::1" << "" << "/home/u/d" << QStringList{"xattrs"}
            << QStringList{"--bwlimit=2M", "-6", "--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--no-xattrs", "--", "/home/u/d",
                           "[carol@2001:db8::1]::in/"};
        // The source's trailing slash is dropped, so rsync sends the folder itself rather than its
        // content, while the target folder keeps its slash.
        QTest::newRow("folder sent as itself, not its content")
            << QString() << 0 << "h" << "x/" << "/home/u/d/" << QStringList()
            << QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--", "/home/u/d", "[h]::in/x/"};
        // A relative source gets './' in front, so '-rf' cannot be read as options and 'host:file'
        // cannot be read as a remote address.
        QTest::newRow("relative names read as paths")
            << QString() << 0 << "h" << "" << "-rf" << QStringList()
            << QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--", "./-rf", "[h]::in/"};
        QTest::newRow("a colon is no remote address")
            << QString() << 0 << "h" << "" << "host:file" << QStringList()
            << QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--", "./host:file", "[h]::in/"};
        QTest::newRow("target with a dash and pattern characters made literal")
            << QString() << 0 << "h" << "-d/[x]*" << "/a" << QStringList()
            << QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP", "--", "/a", "[h]::in/./-d/\\[x]\\*/"};
        // A part is kept in a folder of Brevoli's own, never under the real name: without
        // that folder, none is kept.
        QTest::newRow("refused partial folder: no part kept")
            << QString() << 0 << "h" << "" << "/a" << QStringList{"partial-dir"}
            << QStringList{"--port", "873", "-aXP", "--no-partial", "--", "/a", "[h]::in/"};
        // When partial-dir or partial is refused, --partial-dir goes and a single --no-partial
        // follows -aXP, and a refused xattrs adds --no-xattrs after that.
        QTest::newRow("refused partial folder and partial")
            << QString() << 0 << "h" << "" << "/a" << QStringList{"partial-dir", "partial", "xattrs"}
            << QStringList{"--port", "873", "-aXP", "--no-partial", "--no-xattrs", "--", "/a", "[h]::in/"};
        QTest::newRow("refused partial: no part kept")
            << QString() << 0 << "h" << "" << "/a" << QStringList{"partial"}
            << QStringList{"--port", "873", "-aXP", "--no-partial", "--", "/a", "[h]::in/"};
    }
    // ipversion is also used as the checked version, so in these rows the family argument depends
    // only on ipversion.
    void uploadCommandLine()
    {
        QFETCH(QString, bandwidthLimit);
        QFETCH(int, ipversion);
        QFETCH(QString, hostPart);
        QFETCH(QString, target);
        QFETCH(QString, source);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, arguments);
        TransferRequest request;
        request.direction = TransferDirection::Upload;
        request.bandwidthLimit = bandwidthLimit;
        request.ipversion = ipversion;
        request.checkedIpversion = uint(ipversion);
        request.port = 873;
        request.hostPart = hostPart;
        request.service = QStringLiteral("in");
        request.path = target;
        request.localSource = source;
        request.refusedOptions = refused;
        // A save folder has no part in an upload.
        request.savePath = QStringLiteral("/never");
        const QStringList built = transferArguments(request);
        QCOMPARE(built, arguments);
        // Besides the exact list, no built argument may start with --del or --remove, rsync's
        // options that delete files.
        for (const QString& argument : built)
            QVERIFY2(!argument.startsWith("--del") && !argument.startsWith("--remove"), qPrintable(argument));
    }

    // An upload's row reads 'Upload', the source, 'to', the server with a port only when it is not
    // 873, then the module and the target folder, always ending in a slash.
    void uploadRowShowsDirectionSourceAndTarget_data()
    {
        QTest::addColumn<uint>("port");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("into a folder") << 873u << "photos" << "Upload /home/u/a.jpg to 192.0.2.10/in/photos/";
        QTest::newRow("into the root, other port") << 8873u << "" << "Upload /home/u/a.jpg to 192.0.2.10:8873/in/";
    }
    void uploadRowShowsDirectionSourceAndTarget()
    {
        QFETCH(uint, port);
        QFETCH(QString, target);
        QFETCH(QString, text);
        // The target folder is passed as the entry's path.
        QueueEntry upload = entry(target, "192.0.2.10", port, "in");
        upload.direction = TransferDirection::Upload;
        upload.localSource = QStringLiteral("/home/u/a.jpg");
        QCOMPARE(queueEntryText(upload), text);
    }

    // --- the row of an entry --------------------------------------------------------

    void entryTextShowsDaemon_data()
    {
        // The port is shown only when it is not 873. An IPv6 address gets brackets only when a
        // port follows it, where its own colons would otherwise run into the port's.
        QTest::addColumn<QString>("server");
        QTest::addColumn<uint>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("rsync's own port: the text of old") << "192.0.2.10" << 873u << "a/b.iso => 192.0.2.10/pub";
        QTest::newRow("another port") << "192.0.2.10" << 8873u << "a/b.iso => 192.0.2.10:8873/pub";
        QTest::newRow("name and port") << "mirror.example.org" << 10873u << "a/b.iso => mirror.example.org:10873/pub";
        QTest::newRow("ipv6 address and port") << "2001:db8::1" << 8873u << "a/b.iso => [2001:db8::1]:8873/pub";
        QTest::newRow("ipv6 address on rsync's port") << "2001:db8::1" << 873u << "a/b.iso => 2001:db8::1/pub";
    }
    // Every row uses the same path and module, so only the daemon part of the text differs.
    void entryTextShowsDaemon()
    {
        QFETCH(QString, server);
        QFETCH(uint, port);
        QFETCH(QString, text);
        QCOMPARE(queueEntryText(entry("a/b.iso", server, port, "pub")), text);
    }

    // Two daemons on one host, with modules of the same name, hold different entries.
    void sameEntry_data()
    {
        // Equality covers path, server, port and module, and the path compares case-sensitively,
        // so 'A' differs from 'a'.
        QTest::addColumn<QString>("otherPath");
        QTest::addColumn<QString>("otherServer");
        QTest::addColumn<uint>("otherPort");
        QTest::addColumn<QString>("otherModule");
        QTest::addColumn<bool>("same");
        QTest::newRow("same everything") << "a" << "192.0.2.10" << 873u << "pub" << true;
        QTest::newRow("other port") << "a" << "192.0.2.10" << 8873u << "pub" << false;
        QTest::newRow("other server") << "a" << "192.0.2.11" << 873u << "pub" << false;
        QTest::newRow("other module") << "a" << "192.0.2.10" << 873u << "pub2" << false;
        QTest::newRow("other path") << "A" << "192.0.2.10" << 873u << "pub" << false;
    }
    // Each row changes one of the four identifying values of an otherwise equal entry.
    void sameEntry()
    {
        QFETCH(QString, otherPath);
        QFETCH(QString, otherServer);
        QFETCH(uint, otherPort);
        QFETCH(QString, otherModule);
        QFETCH(bool, same);
        const QueueEntry one = entry("a", "192.0.2.10", 873, "pub");
        QueueEntry other = entry(otherPath, otherServer, otherPort, otherModule);
        // The login and the address's version are how it is fetched, not what.
        other.user = QStringLiteral("carol");
        other.ipversion = 6;
        QCOMPARE(one == other, same);
    }

    // An upload into a folder is not the download of that folder, nor another source's upload.
    void uploadIsOtherEntry()
    {
        // Direction and local source take part in equality as well, and a copy of an upload equals
        // the original.
        QueueEntry download = entry("a", "192.0.2.10", 873, "pub");
        QueueEntry upload = download;
        upload.direction = TransferDirection::Upload;
        upload.localSource = QStringLiteral("/home/u/x");
        QueueEntry otherSource = upload;
        otherSource.localSource = QStringLiteral("/home/u/y");
        QVERIFY(!(download == upload));
        QVERIFY(!(upload == otherSource));
        QVERIFY(upload == QueueEntry(upload));
    }

    // An entry made from a place goes exactly there, with its login, and tells it back; the
    // place's keys are those the stored state uses.
    void entryOfPlace()
    {
        // The place uses a link-local IPv6 server on another port, so the round trip through
        // downloadEntry and placeOf must keep server, port, family, module, path and user.
        Place place;
        place.server = QStringLiteral("fe80::1");
        place.port = 8873;
        place.ipversion = 6;
        place.module = QStringLiteral("pub");
        place.path = QStringLiteral("docs/a b.txt");
        place.user = QStringLiteral("carol");
        const QueueEntry download = downloadEntry(place);
        QCOMPARE(download.direction, TransferDirection::Download);
        QCOMPARE(placeOf(download), place);
        // place.at gives the same place with another path, and the upload goes into that folder.
        const QueueEntry upload = uploadEntry(place.at(QStringLiteral("docs")), QStringLiteral("/home/u/x"));
        QCOMPARE(upload.direction, TransferDirection::Upload);
        QCOMPARE(upload.localSource, QStringLiteral("/home/u/x"));
        QCOMPARE(placeOf(upload), place.at(QStringLiteral("docs")));
        QCOMPARE(place.moduleKey(), daemonModule(QStringLiteral("fe80::1"), 8873, QStringLiteral("pub")));
        QCOMPARE(place.daemonKey(), daemonModule(QStringLiteral("fe80::1"), 8873, QString()));
        // at with an empty path gives the module's root, which differs from a place that has a
        // path.
        QVERIFY(place.at(QString()) != place);
    }

    // What a queue holds, as its questions name it: failed entries count only when all are.
    void contents_data()
    {
        // downloads and uploads tell whether any entry of that direction has not failed.
        // onlyFailed holds only for a non-empty queue in which every entry failed, so 'Du' has
        // uploads but no downloads.
        QTest::addColumn<QString>("entries"); // d: download, u: upload, capitals: failed
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<bool>("uploads");
        QTest::addColumn<bool>("onlyFailed");
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("downloads") << "dd" << true << false << false;
        QTest::newRow("uploads") << "u" << false << true << false;
        QTest::newRow("both") << "ud" << true << true << false;
        QTest::newRow("failed download beside an upload") << "Du" << false << true << false;
        QTest::newRow("failed only") << "DU" << false << false << true;
    }
    // Each letter of the entries column becomes one entry at the same place.
    void contents()
    {
        QFETCH(QString, entries);
        QVector<QueueEntry> queue;
        Place place;
        place.server = QStringLiteral("127.0.0.1");
        place.module = QStringLiteral("pub");
        for (const QChar kind : entries) {
            // toLower picks the direction, so 'D' and 'U' make the same entries as their small
            // letters and are then marked failed.
            QueueEntry entry = kind.toLower() == 'u' ? uploadEntry(place, QStringLiteral("/home/u/x")) : downloadEntry(place);
            if (kind.isUpper())
                entry.state = EntryState::Failed;
            queue << entry;
        }
        const QueueContents contents = queueContents(queue);
        QTEST(contents.downloads, "downloads");
        QTEST(contents.uploads, "uploads");
        QTEST(contents.onlyFailed, "onlyFailed");
    }

    // --- what starts next -------------------------------------------------------------

    // --- steering the queue -----------------------------------------------------------

    void moved_data()
    {
        // Each expected order lists the old row numbers in their new order. Rows before
        // firstMovable, such as the running entry, never move and are never passed. Up and down
        // move each selected row past one neighbour, a contiguous block moves as one, and a block
        // already at the edge or at the first movable row stays.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("firstMovable");
        QTest::addColumn<QList<int>>("order");
        const int top = int(QueueMove::ToTop), up = int(QueueMove::Up), down = int(QueueMove::Down),
                  bottom = int(QueueMove::ToBottom);
        // Rows 3 and 1 go to the top in queue order, 1 before 3, whatever the order of the
        // selection, and the others follow in their old order: {1, 3, 0, 2, 4}.
        QTest::newRow("two to the top, their order kept") << 5 << QList<int>{3, 1} << top << 0 << QList<int>{1, 3, 0, 2, 4};
        QTest::newRow("to the top below the running entry") << 5 << QList<int>{4} << top << 1 << QList<int>{0, 4, 1, 2, 3};
        QTest::newRow("the running entry does not move") << 4 << QList<int>{0, 2} << top << 1 << QList<int>{0, 2, 1, 3};
        QTest::newRow("to the bottom") << 5 << QList<int>{0, 2} << bottom << 0 << QList<int>{1, 3, 4, 0, 2};
        QTest::newRow("up, past one neighbour each") << 5 << QList<int>{2, 4} << up << 0 << QList<int>{0, 2, 1, 4, 3};
        QTest::newRow("up, a block at the edge stays") << 4 << QList<int>{1, 2} << up << 1 << QList<int>{0, 1, 2, 3};
        QTest::newRow("up, a block moves as one") << 4 << QList<int>{2, 3} << up << 0 << QList<int>{0, 2, 3, 1};
        QTest::newRow("down, past one neighbour each") << 5 << QList<int>{0, 2} << down << 0 << QList<int>{1, 0, 3, 2, 4};
        QTest::newRow("down at the end stays") << 3 << QList<int>{2} << down << 0 << QList<int>{0, 1, 2};
        QTest::newRow("nothing selected") << 3 << QList<int>{} << top << 0 << QList<int>{0, 1, 2};
        // Rows outside 0 to count - 1 are dropped, so only row 2 moves: {2, 0, 1}.
        QTest::newRow("rows out of range ignored") << 3 << QList<int>{7, -1, 2} << top << 0 << QList<int>{2, 0, 1};
    }
    // Moves are given as int in the table and cast back to QueueMove.
    void moved()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, selected);
        QFETCH(int, move);
        QFETCH(int, firstMovable);
        QFETCH(QList<int>, order);
        // movedRows takes and returns QVector, so the QList columns are converted on the way in
        // and out.
        const QVector<int> got = movedRows(count, QVector<int>(selected.begin(), selected.end()), QueueMove(move),
                                           firstMovable);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
    }

    void left_data()
    {
        // Entries that have not failed are counted. The head, the first entry that has not failed,
        // adds its size minus the bytes done, never less than zero. Other entries add their whole
        // size, and those of unknown size (-1) add nothing but are counted in unknownSizes.
        // Example: sizes {400, 1000, -1, 200} with rows 1 and 2 failed and 100 done leave 400 -
        // 100 + 200 = 500 bytes in 2 entries.
        QTest::addColumn<QList<qint64>>("sizes"); // -1: unknown
        QTest::addColumn<qint64>("headDone");
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<QList<int>>("failed"); // rows of failed entries
        const QList<int> none;
        QTest::newRow("empty") << QList<qint64>{} << qint64(0) << 0 << qint64(0) << 0 << none;
        QTest::newRow("known sizes, head half done") << QList<qint64>{1000, 200} << qint64(500) << 2 << qint64(700) << 0 << none;
        // The head's size is unknown, so the 50 bytes done are taken from nobody and 300 remain.
        QTest::newRow("unknown sizes counted apart") << QList<qint64>{-1, 300, -1} << qint64(50) << 3 << qint64(300) << 2 << none;
        // 400 done of a size of 100 gives 0, not -300.
        QTest::newRow("done beyond the size") << QList<qint64>{100} << qint64(400) << 1 << qint64(0) << 0 << none;
        QTest::newRow("failed entries are not left") << QList<qint64>{400, 1000, -1, 200} << qint64(100) << 2
                                                     << qint64(500) << 0 << QList<int>{1, 2};
        // Row 0 failed, so the head is row 1 and the 100 done come off its 1000, leaving 900.
        QTest::newRow("failed first: the head is the next") << QList<qint64>{400, 1000} << qint64(100) << 1
                                                            << qint64(900) << 0 << QList<int>{0};
    }
    // Entries are named by their row number so that each one is distinct.
    void left()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, headDone);
        QFETCH(QList<int>, failed);
        QVector<QueueEntry> entries;
        for (qint64 size : sizes) {
            QueueEntry queued = entry(QString::number(entries.size()), "192.0.2.10", 873, "pub");
            queued.size = size;
            if (failed.contains(entries.size()))
                queued.state = EntryState::Failed;
            entries << queued;
        }
        const QueueLeft left = queueLeft(entries, headDone);
        QTEST(left.entries, "entries");
        QTEST(left.bytes, "bytes");
        QTEST(left.unknownSizes, "unknown");
    }

    void speed_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<double>("bytes");
        // The units go by 1024: 512.00kB/s is 524,288 bytes a second and 1.50MB/s is 1,572,864.
        // Empty or unreadable text gives 0.
        QTest::newRow("kB") << "512.00kB/s" << 512.0 * 1024;
        QTest::newRow("MB") << "1.50MB/s" << 1.5 * 1024 * 1024;
        QTest::newRow("bytes") << "900.00B/s" << 900.0;
        QTest::newRow("no speed") << "" << 0.0;
        QTest::newRow("not a number") << "x.yzMB/s" << 0.0;
    }
    void speed()
    {
        QFETCH(QString, speed);
        QFETCH(double, bytes);
        // QCOMPARE compares doubles fuzzily, so the results need not match bit for bit.
        QCOMPARE(speedBytesPerSecond(speed), bytes);
    }

    // The paused flag is kept apart from the entries: writing the queue leaves it false, setting
    // it leaves the entries readable, and removeStoredQueue clears it too. An entry whose size was
    // never set reads back as -1, the unknown size.
    void pausedStoredBesideQueue()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        QueueEntry sized = entry("a", "192.0.2.10", 873, "pub");
        sized.size = 12345;
        writeQueue(settings, {sized, entry("b", "192.0.2.10", 873, "pub")});
        QVERIFY(!readQueuePaused(settings));
        writeQueuePaused(settings, true);
        QVERIFY(readQueuePaused(settings));
        const QVector<QueueEntry> read = readQueue(settings);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].size, qint64(12345));
        QCOMPARE(read[1].size, qint64(-1));
        removeStoredQueue(settings);
        QVERIFY(!readQueuePaused(settings));
    }

    // nextQueueEntry gives the index of the first Waiting entry, skipping paused and failed ones
    // wherever they stand, or -1 when no entry waits or the queue is empty.
    void nextEntry_data()
    {
        QTest::addColumn<QList<int>>("states"); // EntryState of each entry, in queue order
        QTest::addColumn<int>("next");
        const int waiting = int(EntryState::Waiting);
        const int paused = int(EntryState::Paused);
        const int failed = int(EntryState::Failed);
        QTest::newRow("empty queue") << QList<int>{} << -1;
        QTest::newRow("the head") << QList<int>{waiting, waiting} << 0;
        QTest::newRow("paused head skipped") << QList<int>{paused, waiting, waiting} << 1;
        QTest::newRow("failed skipped") << QList<int>{failed, paused, waiting} << 2;
        QTest::newRow("none waits") << QList<int>{paused, failed} << -1;
        QTest::newRow("waiting after a paused one only") << QList<int>{paused, paused, paused, waiting} << 3;
    }
    // States are given as int in the table and cast back to EntryState for each entry.
    void nextEntry()
    {
        QFETCH(QList<int>, states);
        QFETCH(int, next);
        QVector<QueueEntry> entries;
        for (int state : states) {
            QueueEntry queued = entry(QString::number(entries.size()), "192.0.2.10", 873, "pub");
            queued.state = EntryState(state);
            entries << queued;
        }
        QCOMPARE(nextQueueEntry(entries), next);
    }

    // --- the end of a transfer ----------------------------------------------------------

    void transferEnd_data()
    {
        // Each row gives what is known once rsync has ended: its exit code, a crash, a failure to
        // start, why it was stopped, whether the program is quitting, its standard error, and the
        // options refused before. It also gives the expected kind, notice, crash box and reason.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<bool>("startFailed");
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<QString>("output"); // what rsync printed on its standard error
        QTest::addColumn<QStringList>("refusedBefore");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("notice");
        QTest::addColumn<bool>("crashBox");
        QTest::addColumn<QString>("reason");
        const int none = int(StopReason::None);
        const int user = int(StopReason::User);
        const int quit = int(StopReason::Quit);
        // rsync's refusal names the option. With code 4 the transfer runs again without that
        // option, but only once: a second refusal of an option already in refusedBefore fails with
        // rsync's text for code 4.
        const QString noOption = QStringLiteral("rsync: The server is configured to refuse --xattrs (-X)\n"
                                                "rsync error: requested action not supported (code 4) at "
                                                "clientserver.c(1) [Receiver=3.2.7]\n");
        const QString authFailed = QStringLiteral("@ERROR: auth failed on module priv\n");
        const QStringList nothing;
        QTest::newRow("done") << 0 << false << false << none << false << QString() << nothing << int(TransferEnd::Done)
                              << int(TransferEnd::Finished) << false << QString();
        // A stop asked by the user outranks the exit code. Code 20 and a crash after the stop both
        // end as Stopped, and the crash only adds the crash box.
        QTest::newRow("stopped by the user") << 20 << false << false << user << false << QString() << nothing
                                             << int(TransferEnd::Stopped) << int(TransferEnd::StoppedByUser) << false
                                             << QString();
        QTest::newRow("stopped, then killed") << 0 << true << false << user << false << QString() << nothing
                                              << int(TransferEnd::Stopped) << int(TransferEnd::StoppedByUser) << true
                                              << QString();
        // While quitting, the entry is Left whether the stop came from the quit or from outside,
        // and the reason stays empty.
        QTest::newRow("stopped for a quit") << 20 << false << false << quit << true << QString() << nothing
                                            << int(TransferEnd::Left) << int(TransferEnd::Finished) << false
                                            << QString();
        QTest::newRow("interrupted while a quit is asked") << 20 << false << false << none << true << QString()
                                                           << nothing << int(TransferEnd::Left)
                                                           << int(TransferEnd::StoppedByUser) << false << QString();
        // The same code 20 without a stop or a quit is an interruption from outside, and the entry
        // fails with rsync's text for code 20.
        QTest::newRow("interrupted from outside") << 20 << false << false << none << false << QString() << nothing
                                                  << int(TransferEnd::Failed) << int(TransferEnd::StoppedByUser)
                                                  << false << rsyncErrorString(20);
        QTest::newRow("failed") << 10 << false << false << none << false << QString() << nothing
                                << int(TransferEnd::Failed) << int(TransferEnd::FailedNotice) << false
                                << rsyncErrorString(10);
        // When rsync could not be started, the reason is startFailureText and the exit code does
        // not count.
        QTest::newRow("rsync missing") << 0 << false << true << none << false << QString() << nothing
                                       << int(TransferEnd::Failed) << int(TransferEnd::FailedNotice) << false
                                       << startFailureText();
        QTest::newRow("crashed on its own") << 0 << true << false << none << false << QString() << nothing
                                            << int(TransferEnd::Broken) << int(TransferEnd::FailedNotice) << true
                                            << QString();
        // Code 5 together with the daemon's auth failure asks for the login again.
        QTest::newRow("login refused") << 5 << false << false << none << false << authFailed << nothing
                                       << int(TransferEnd::AskLogin) << int(TransferEnd::FailedNotice) << false
                                       << rsyncErrorString(5);
        QTest::newRow("option refused") << 4 << false << false << none << false << noOption << nothing
                                        << int(TransferEnd::RunAgainWithoutOption) << int(TransferEnd::Finished)
                                        << false << QString();
        QTest::newRow("option refused again") << 4 << false << false << none << false << noOption
                                              << QStringList{"xattrs"} << int(TransferEnd::Failed)
                                              << int(TransferEnd::FailedNotice) << false << rsyncErrorString(4);
        // What rsync printed when the test daemon was ended (its connections sent SIGTERM) or
        // killed mid-transfer, and when the user's stop ended the client.
        const QString daemonEnded = QStringLiteral(
            "\nrsync error: received SIGINT, SIGTERM, or SIGHUP (code 20) at io.c(586) [sender=3.5.0]\n");
        const QString daemonKilled = QStringLiteral(
            "rsync: connection unexpectedly closed (10258960 bytes received so far) [receiver]\n"
            "rsync error: error in rsync protocol data stream (code 12) at io.c(285) [receiver=3.5.0]\n"
            "rsync: connection unexpectedly closed (49 bytes received so far) [generator]\n"
            "rsync error: error in rsync protocol data stream (code 12) at io.c(285) [generator=3.5.0]\n");
        const QString clientStopped = QStringLiteral(
            "rsync error: received SIGUSR1 (code 19) at main.c(1660) [receiver=3.5.0]\n"
            "rsync error: received SIGINT, SIGTERM, or SIGHUP (code 20) at rsync.c(874) [generator=3.5.0]\n");
        const QString missingSource = QStringLiteral(
            "rsync: [sender] link_stat \"nothere.txt\" (in pub) failed: No such file or directory (2)\n");
        // Here rsync's words decide rather than its exit code. A daemon that ended or was killed
        // gives serverEndedText for both code 20 and code 12, while code 20 after a client's own
        // signal lines counts as an interruption from outside.
        QTest::newRow("daemon ended mid-transfer") << 20 << false << false << none << false << daemonEnded << nothing
                                                   << int(TransferEnd::Failed) << int(TransferEnd::FailedNotice)
                                                   << false << serverEndedText();
        QTest::newRow("daemon killed mid-transfer") << 12 << false << false << none << false << daemonKilled
                                                    << nothing << int(TransferEnd::Failed)
                                                    << int(TransferEnd::FailedNotice) << false << serverEndedText();
        QTest::newRow("stopped by the user, rsync's words") << 20 << false << false << user << false << clientStopped
                                                            << nothing << int(TransferEnd::Stopped)
                                                            << int(TransferEnd::StoppedByUser) << false << QString();
        QTest::newRow("client interrupted from outside") << 20 << false << false << none << false << clientStopped
                                                         << nothing << int(TransferEnd::Failed)
                                                         << int(TransferEnd::StoppedByUser) << false
                                                         << rsyncErrorString(20);
        // A source the sender cannot find fails for good, with a reason naming the file taken from
        // rsync's line.
        QTest::newRow("the sender's complaint of a missing file") << 23 << false << false << none << false
                                                                  << missingSource << nothing
                                                                  << int(TransferEnd::FailedForGood)
                                                                  << int(TransferEnd::FailedNotice) << false
                                                                  << QString("The server no longer has nothere.txt.");
        // Quitting turns even a daemon's end into Left, with no reason.
        QTest::newRow("daemon ended while a quit is asked") << 20 << false << false << none << true << daemonEnded
                                                            << nothing << int(TransferEnd::Left)
                                                            << int(TransferEnd::FailedNotice) << false << QString();
        // The user's stop outranks an option refusal that comes with it, so nothing is run again.
        QTest::newRow("option refused after a stop") << 4 << false << false << user << false << noOption << nothing
                                                     << int(TransferEnd::Stopped) << int(TransferEnd::StoppedByUser)
                                                     << false << QString();
    }
    // The int columns are cast back to StopReason and compared as int against the TransferEnd
    // values.
    void transferEnd()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, crashed);
        QFETCH(bool, startFailed);
        QFETCH(int, stop);
        QFETCH(bool, quitting);
        QFETCH(QString, output);
        QFETCH(QStringList, refusedBefore);
        QFETCH(int, kind);
        QFETCH(int, notice);
        QFETCH(bool, crashBox);
        QFETCH(QString, reason);
        TransferFacts facts;
        facts.exitCode = exitCode;
        facts.crashed = crashed;
        facts.startFailed = startFailed;
        facts.stop = StopReason(stop);
        facts.quitting = quitting;
        // rsyncComplaint reads the standard error bytes into the form classifyTransferEnd takes.
        facts.said = rsyncComplaint(output.toUtf8());
        facts.refusedBefore = refusedBefore;
        const TransferEnd end = classifyTransferEnd(facts);
        QCOMPARE(int(end.kind), kind);
        // Left and RunAgainWithoutOption have no notice or crash box to compare, but the reason is
        // compared for every row.
        if (end.kind != TransferEnd::Left && end.kind != TransferEnd::RunAgainWithoutOption) {
            QCOMPARE(int(end.notice), notice);
            QCOMPARE(end.crashed, crashBox);
        }
        QCOMPARE(end.reason, reason);
    }

    // --- save folders -------------------------------------------------------------------

    void saveFolders_data()
    {
        // A usable save folder must exist and be a folder. The chooser starts at the nearest
        // existing folder above the path, at the temporary folder itself for the file or a path
        // under it, and at the home folder when there is no path.
        QTest::addColumn<QString>("folder");     // under a temporary folder holding "file" and "dir"
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("startFolder"); // under that folder; "~" for the home folder
        QTest::newRow("a folder") << "dir" << true << "dir";
        QTest::newRow("a vanished folder") << "dir/gone/deeper" << false << "dir";
        QTest::newRow("a path under a file") << "file/sub" << false << "";
        QTest::newRow("a file") << "file" << false << "";
        QTest::newRow("none") << QString() << false << "~";
    }
    // Each row builds a fresh temporary folder holding 'dir' and an empty 'file'.
    void saveFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, usable);
        QFETCH(QString, startFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("dir"));
        QFile file(root.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A null folder stays null rather than becoming a path inside the temporary folder.
        const QString path = folder.isNull() ? QString() : root.filePath(folder);
        QCOMPARE(saveFolderUsable(path), usable);
        const QString start = startFolder == "~" ? QDir::homePath()
                                                 : QDir::cleanPath(root.path() + '/' + startFolder);
        QCOMPARE(chooserStartFolder(path), start);

        // Stored for a module, it is that module's; a module without one counts as usable.
        QSettings settings(root.filePath("store.conf"), QSettings::IniFormat);
        // SaveFolders keeps one folder for each host and module in the given settings, and usable
        // answers true while none is stored.
        SaveFolders folders(settings);
        QVERIFY(folders.usable("host", "pub"));
        folders.store("host", "pub", path);
        // A store under an empty module does not count as that module's: has still answers false
        // for it.
        folders.store("host", QString(), root.path());
        QCOMPARE(folders.has("host", "pub"), !path.isEmpty());
        QCOMPARE(folders.folder("host", "pub"), path);
        // A stored folder that cannot be used makes the module unusable, while an empty stored
        // path leaves the module as if none were stored.
        QCOMPARE(folders.usable("host", "pub"), usable || path.isEmpty());
        QVERIFY(!folders.has("host", QString()));
    }

    // --- the queue in the settings --------------------------------------------------------

    void storedQueueRoundTrip()
    {
        // The three entries cover other ports, a login, both address families, blanks at the ends
        // of a path, the separator inside a path, a paused and a failed state with a two-line
        // failure, and a login marked unknown.
        QTemporaryDir folder;
        QSettings settings(folder.filePath("store.conf"), QSettings::IniFormat);
        QueueEntry first = entry("a/b.iso", "192.0.2.10", 8873, "pub");
        first.user = QStringLiteral("carol");
        first.ipversion = 4;
        QueueEntry second = entry(" lead/trail ", "2001:db8::1", 873, "my module");
        second.ipversion = 6;
        second.state = EntryState::Paused;
        QueueEntry third = entry("x => y/z", "mirror.example.org", 10873, "pub");
        third.state = EntryState::Failed;
        third.failure = QStringLiteral("The server ended the transfer.\nrsync said: connection unexpectedly closed");
        third.loginKnown = false;
        // An older store of texts goes once the values are written.
        settings.setValue("Downloads/rows", 1);
        settings.setValue("Downloads/0", "old.txt => 192.0.2.10/pub");
        writeQueue(settings, {first, second, third});
        // sync writes the file, so the second QSettings opened on it reads what is on disk.
        settings.sync();
        QVERIFY(!settings.childGroups().contains("Downloads"));

        QSettings reread(folder.filePath("store.conf"), QSettings::IniFormat);
        const QVector<QueueEntry> entries = readQueue(reread);
        QCOMPARE(entries.size(), 3);
        const QVector<QueueEntry> written{first, second, third};
        for (int i = 0; i < 3; ++i) {
            // == ignores user and family, so these and the other stored fields are compared one by
            // one.
            QVERIFY(entries[i] == written[i]);
            QCOMPARE(entries[i].user, written[i].user);
            QCOMPARE(entries[i].ipversion, written[i].ipversion);
            QCOMPARE(entries[i].loginKnown, written[i].loginKnown);
            QVERIFY(entries[i].state == written[i].state);
            QCOMPARE(entries[i].failure, written[i].failure);
            // entry() leaves the direction at its default, and every entry reads back as a
            // download.
            QVERIFY(entries[i].direction == TransferDirection::Download);
        }
        QVERIFY(hasStoredQueue(reread));
        // After removal, readQueue gives nothing and hasStoredQueue answers false.
        removeStoredQueue(reread);
        QVERIFY(readQueue(reread).isEmpty());
        QVERIFY(!hasStoredQueue(reread));
    }

    // Uploads are stored with their local source beside downloads, in order; one without its
    // source is left out. An upload into the module's root has no path.
    void storedQueueWithUploads()
    {
        // The local source holds a line feed and a word starting with a dash, and must come back
        // unchanged.
        QTemporaryDir folder;
        QSettings settings(folder.filePath("store.conf"), QSettings::IniFormat);
        QueueEntry upload = entry("", "192.0.2.10", 8873, "in");
        upload.direction = TransferDirection::Upload;
        upload.localSource = QStringLiteral("/home/u/new\nline -x");
        upload.user = QStringLiteral("carol");
        upload.state = EntryState::Paused;
        const QueueEntry download = entry("a/b.iso", "192.0.2.10", 873, "pub");
        QueueEntry sourceless = upload;
        sourceless.localSource.clear();
        writeQueue(settings, {upload, download, sourceless});
        settings.sync();

        QSettings reread(folder.filePath("store.conf"), QSettings::IniFormat);
        const QVector<QueueEntry> entries = readQueue(reread);
        // Only the upload that has its source and the download come back, in the order written.
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[0] == upload);
        QVERIFY(entries[0].direction == TransferDirection::Upload);
        QCOMPARE(entries[0].localSource, upload.localSource);
        QCOMPARE(entries[0].user, QStringLiteral("carol"));
        QVERIFY(entries[0].state == EntryState::Paused);
        QVERIFY(entries[1] == download);
        QVERIFY(entries[1].direction == TransferDirection::Download);
    }

    // Queues stored before the values were are read from their texts, in order, without a
    // port (it is looked up as the server's) and with the login left to choose.
    void storedQueueOfTexts_data()
    {
        // Each row is INI text written straight to the file: either the older Downloads group with
        // a rows count and numbered texts, or the Queue array of values.
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("texts") << QByteArray("[Downloads]\nrows=2\n0=a/b.iso => 192.0.2.10/pub\n"
                                             "1=c.txt => mirror.example.org/pub2\n")
                               << QStringList{"a/b.iso", "c.txt"};
        // Row 2 is missing and row 1 has no separator, so both are skipped, while row 3 is still
        // read because every index below the count is tried.
        QTest::newRow("unreadable rows left out")
            << QByteArray("[Downloads]\nrows=4\n0=a/b.iso => 192.0.2.10/pub\n1=no separator\n3=d.txt => h/m\n")
            << QStringList{"a/b.iso", "d.txt"};
        // A count that is not a number, or is negative, yields no entries even though row 0 is
        // there.
        QTest::newRow("count that is no number") << QByteArray("[Downloads]\nrows=abc\n0=a => h/m\n") << QStringList{};
        QTest::newRow("negative count") << QByteArray("[Downloads]\nrows=-1\n0=a => h/m\n") << QStringList{};
        // When a Queue group exists, the Downloads texts are ignored.
        QTest::newRow("values first")
            << QByteArray("[Downloads]\nrows=1\n0=old => h/m\n[Queue]\nsize=1\n1\\path=new\n1\\server=h\n"
                          "1\\port=873\n1\\module=m\n1\\direction=download\n")
            << QStringList{"new"};
        // The first value row has no module and the second is marked upload with no local source,
        // so both are dropped. The third is kept even with port 99999.
        QTest::newRow("values without module or of another direction left out")
            << QByteArray("[Queue]\nsize=3\n1\\path=a\n1\\server=h\n1\\direction=download\n2\\path=b\n2\\server=h\n"
                          "2\\module=m\n2\\direction=upload\n3\\path=c\n3\\server=h\n3\\module=m\n"
                          "3\\direction=download\n3\\port=99999\n")
            << QStringList{"c"};
    }
    // The store is written as raw bytes, so QSettings reads exactly the layout given in the row.
    void storedQueueOfTexts()
    {
        QFETCH(QByteArray, store);
        QFETCH(QStringList, paths);
        QTemporaryDir folder;
        QFile file(folder.filePath("store.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(store);
        file.close();
        QSettings settings(file.fileName(), QSettings::IniFormat);
        const QVector<QueueEntry> entries = readQueue(settings);
        QStringList got;
        for (const QueueEntry& read : entries) {
            got << read.path;
            // Entries read from texts carry no port and read as 0. Those read from values keep
            // their 873.
            const bool fromText = !settings.childGroups().contains("Queue");
            // A port out of range counts as not stored.
            QCOMPARE(read.port, fromText || read.path == "c" ? 0u : 873u);
            // Neither form gives these rows a state or a known login, so each comes back waiting
            // with its login left to choose.
            QCOMPARE(read.loginKnown, false);
            QVERIFY(read.state == EntryState::Waiting);
        }
        QCOMPARE(got, paths);
        // hasStoredQueue follows whether any entry could be read, so a store of unreadable rows
        // counts as none.
        QCOMPARE(hasStoredQueue(settings), !paths.isEmpty());
    }

private:
    // Builds an entry from the four values that tell one download from another. Direction, state,
    // user, family and size keep their defaults.
    static QueueEntry entry(const QString& path, const QString& server, uint port, const QString& module)
    {
        QueueEntry made;
        made.path = path;
        made.server = server;
        made.port = port;
        made.service = module;
        return made;
    }
};

// QTEST_APPLESS_MAIN creates no application object, and every QSettings in this test is opened on
// a file of its own.
QTEST_APPLESS_MAIN(QueueTest)
#include "tst_queue.moc"
