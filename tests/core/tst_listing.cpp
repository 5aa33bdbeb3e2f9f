// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displaytext.h"
#include "filetypes.h"
#include "listingline.h"
#include "printedtext.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The unit labels of the window, in order.
static const QStringList units{"B", "KB", "MB", "GB", "TB", "PB"};

// Each data table feeds its test through QFETCH. The parsing tests turn every row into UTF-8 bytes
// and hand parseListingLine a std::string_view with an explicit length, so the parser sees the
// bytes rsync printed and never a QString.
class ListingTest : public QObject
{
    Q_OBJECT
private slots:
    // Captured from a daemon's listing: the kind of entry is kept as its first letter.
    void entryKinds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<char>("kind");
        QTest::addColumn<bool>("special");
        QTest::newRow("file") << "-rw-r--r--              3 2026/12/17 18:45:24 real.txt\n" << '-' << false;
        QTest::newRow("folder") << "drwxr-xr-x          4,096 2026/12/17 18:56:43 dir\n" << 'd' << false;
        QTest::newRow("link") << "lrwxrwxrwx              8 2026/12/17 18:45:24 alias.txt\n" << 'l' << false;
        QTest::newRow("named pipe") << "prw-r--r--              0 2026/12/17 18:45:24 pipe\n" << 'p' << true;
        QTest::newRow("socket") << "srwxr-xr-x              0 2026/12/17 18:56:43 sock\n" << 's' << true;
        QTest::newRow("character device") << "crw-r--r--              0 2026/12/17 18:56:43 nulldev\n" << 'c' << true;
        QTest::newRow("block device") << "brw-rw----              0 2026/12/17 18:56:43 disk\n" << 'b' << true;
    }
    // The kind is the first character of the permission field. isSpecial holds only for the pipe,
    // socket and two device rows, and isDir only for 'd', so a link is neither a folder nor
    // special.
    void entryKinds()
    {
        QFETCH(QString, line);
        QFETCH(char, kind);
        QFETCH(bool, special);
        const QByteArray printed = line.toUtf8();
        ListingEntry entry;
        // The view is built from pointer and size rather than a terminated string, so the row's
        // final line feed is part of what the parser gets.
        QVERIFY(::parseListingLine(std::string_view(printed.constData(), size_t(printed.size())), &entry));
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.isSpecial(), special);
        QCOMPARE(entry.isDir(), kind == 'd');
    }

    // Each accepted row gives the name, the size field exactly as printed with its commas, the
    // date part of the time stamp, and whether the entry is a folder. Refused rows fill the other
    // columns with empty values that the test never fetches.
    void parseListingLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sizeField");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("isDir");

        // The fixed prefix ends in the single blank after the time, so every blank after it
        // belongs to the name, as the leading-blank, trailing-blank and two-blanks rows show.
        const QString file = "-rw-r--r--              3 2026/12/16 10:56:15 ";
        const QString dir = "drwxr-xr-x          4,096 2026/12/16 10:56:15 ";
        QTest::newRow("file") << file + "readme.txt\n" << true << "readme.txt" << "3" << "2026/12/16" << false;
        QTest::newRow("folder") << dir + "a\n" << true << "a" << "4,096" << "2026/12/16" << true;
        QTest::newRow("listed folder itself") << dir + ".\n" << true << "." << "4,096" << "2026/12/16" << true;
        QTest::newRow("dot file") << file + ".hidden\n" << true << ".hidden" << "3" << "2026/12/16" << false;
        QTest::newRow("two blanks in a row")
            << file + "two  blanks.txt\n" << true << "two  blanks.txt" << "3" << "2026/12/16" << false;
        QTest::newRow("leading blank") << file + " lead\n" << true << " lead" << "3" << "2026/12/16" << false;
        QTest::newRow("trailing blank") << file + "trail \n" << true << "trail " << "3" << "2026/12/16" << false;
        // On a link line the name ends at the first ' -> ' and the target is dropped. On a file
        // line the arrow is part of the name, as the 'arrow in a file name' row shows.
        QTest::newRow("symbolic link")
            << "lrwxrwxrwx             15 2026/12/16 11:33:07 link -> two  blanks.txt\n"
            << true << "link" << "15" << "2026/12/16" << false;
        QTest::newRow("symbolic link, no target")
            << "lrwxrwxrwx             15 2026/12/16 11:33:07 link\n" << true << "link" << "15" << "2026/12/16" << false;
        QTest::newRow("arrow in a file name")
            << file + "x -> y.txt\n" << true << "x -> y.txt" << "3" << "2026/12/16" << false;
        QTest::newRow("large size")
            << "-rw-r--r-- 12,345,678,901 2025/01/02 03:04:05 huge.img\n"
            << true << "huge.img" << "12,345,678,901" << "2025/01/02" << false;
        QTest::newRow("sticky folder")
            << "drwxrwxrwt          4,096 2026/12/16 10:56:15 tmp\n" << true << "tmp" << "4,096" << "2026/12/16" << true;
        QTest::newRow("setuid file")
            << "-rwsr-xr-x         12,288 2026/12/16 10:56:15 tool\n" << true << "tool" << "12,288" << "2026/12/16"
            << false;
        // A carriage return before the line feed is dropped, and a last line with no line end at
        // all still parses.
        QTest::newRow("carriage return") << file + "dos.txt\r\n" << true << "dos.txt" << "3" << "2026/12/16" << false;
        QTest::newRow("no line end") << file + "last" << true << "last" << "3" << "2026/12/16" << false;

        // Lines that are not entries are refused: a greeting, blank or empty lines, and the
        // daemon's and client's error messages.
        QTest::newRow("motd") << "Welcome to test daemon\n" << false << "" << "" << "" << false;
        QTest::newRow("blank line") << "\n" << false << "" << "" << "" << false;
        QTest::newRow("empty") << "" << false << "" << "" << "" << false;
        QTest::newRow("daemon error") << "@ERROR: Unknown module 'nope'\n" << false << "" << "" << "" << false;
        QTest::newRow("auth error") << "@ERROR: auth failed on module priv\n" << false << "" << "" << "" << false;
        QTest::newRow("client error")
            << "rsync error: error starting client-server protocol (code 5) at main.c(1954) [Receiver=3.5.0]\n"
            << false << "" << "" << "" << false;
        // A name that is empty, holds a slash, or is '..' (even as a link's name) is refused,
        // while '.' alone is accepted as the listed folder itself.
        QTest::newRow("no name") << file + "\n" << false << "" << "" << "" << false;
        QTest::newRow("slash in name") << file + "a/b\n" << false << "" << "" << "" << false;
        QTest::newRow("parent folder") << dir + "..\n" << false << "" << "" << "" << false;
        QTest::newRow("link named parent") << "lrwxrwxrwx  2 2026/12/16 10:56:15 .. -> /etc\n"
                                           << false << "" << "" << "" << false;
    }

    void parseListingLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        ListingEntry entry;
        const QByteArray printed = line.toUtf8();
        // The other columns are fetched only for accepted rows, because a refused line promises
        // nothing about the entry's fields.
        QCOMPARE(::parseListingLine(std::string_view(printed.constData(), size_t(printed.size())), &entry), accepted);
        if (!accepted)
            return;
        QFETCH(QString, name);
        QFETCH(QString, sizeField);
        QFETCH(QString, date);
        QFETCH(bool, isDir);
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.sizeField, sizeField);
        QCOMPARE(entry.date, date);
        QCOMPARE(entry.isDir(), isDir);
    }

    // Names as rsync prints them, under a UTF-8 character locale and under C.
    void escapedNames_data()
    {
        // rsync writes an unprintable byte as a backslash, '#' and three octal digits. The parser
        // turns each such group back into that byte and then reads all bytes as UTF-8, so
        // '\#303\#251' becomes the same é as the raw bytes of the next row.
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::newRow("line feed") << QByteArray("new\\#012line.txt") << true << "new\nline.txt";
        QTest::newRow("carriage return") << QByteArray("cr\\#015") << true << "cr\r";
        QTest::newRow("escape character") << QByteArray("c\\#001\\#033z") << true << "c\x01\x1bz";
        QTest::newRow("tab as it is") << QByteArray("tab\there.txt") << true << "tab\there.txt";
        QTest::newRow("UTF-8 under C") << QByteArray("\\#303\\#251t\\#303\\#251.txt") << true << "\u00e9t\u00e9.txt";
        QTest::newRow("UTF-8 as it is") << QByteArray("\xc3\xa9t\xc3\xa9.txt") << true << "\u00e9t\u00e9.txt";
        // '\#134' decodes to a backslash, and the '#012' after it is plain text that is not
        // decoded a second time, so the name keeps a literal backslash followed by '#012'.
        QTest::newRow("escaped backslash before an escape")
            << QByteArray("back\\#134#012slash.txt") << true << "back\\#012slash.txt";
        QTest::newRow("backslash before digits that are no escape")
            << QByteArray("b\\#134#999") << true << "b\\#999";
        // A backslash not followed by '#' and exactly three octal digits stays as it is. This
        // covers too few digits, a non-digit, and values above 377 octal, which would not fit in a
        // byte, as the two rows after this one show.
        QTest::newRow("backslash as it is") << QByteArray("plain\\x \\# \\#12 \\#01x") << true
                                            << "plain\\x \\# \\#12 \\#01x";
        QTest::newRow("beyond a byte") << QByteArray("\\#400") << true << "\\#400";
        QTest::newRow("not octal") << QByteArray("\\#089") << true << "\\#089";
        // A decoded byte that is not valid UTF-8 shows as U+FFFD.
        QTest::newRow("invalid UTF-8") << QByteArray("bad\\#377byte") << true << "bad\ufffdbyte";
        QTest::newRow("escaped dot") << QByteArray("\\#056") << true << ".";
        // Decoding comes before the name rules, so an escaped slash, zero byte or '..' is refused
        // just as the plain one would be, while a lone escaped dot is accepted like '.'.
        QTest::newRow("escaped slash") << QByteArray("a\\#057b") << false << "";
        QTest::newRow("escaped zero byte") << QByteArray("a\\#000b") << false << "";
        QTest::newRow("escaped parent folder") << QByteArray("\\#056\\#056") << false << "";
    }

    void escapedNames()
    {
        QFETCH(QByteArray, printed);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        // Each printed name is placed after the same file-line prefix and followed by a line feed,
        // so only the name changes between rows.
        const QByteArray line = "-rw-r--r--              2 2026/12/16 17:36:33 " + printed + '\n';
        ListingEntry entry;
        QCOMPARE(::parseListingLine(std::string_view(line.constData(), size_t(line.size())), &entry), accepted);
        if (accepted)
            QCOMPARE(entry.name, name);
    }

    void linkWithEscapes()
    {
        // Both the name and the target hold escapes, and the target holds a second arrow. The name
        // is cut at the first arrow and only then decoded, giving 'l', line feed, 'k'.
        const QByteArray line = "lrwxrwxrwx              9 2026/12/16 17:36:33 l\\#012k -> t\\#012 -> x\n";
        ListingEntry entry;
        QVERIFY(::parseListingLine(std::string_view(line.constData(), size_t(line.size())), &entry));
        QCOMPARE(entry.name, QStringLiteral("l\nk"));
    }

    // Control characters are shown as their Unicode control pictures: codes 0x00 to 0x1F map to
    // U+2400 plus the code, so a line feed (0x0A) shows as U+240A and a tab as U+2409, and delete
    // shows as U+2421. Blanks and backslashes stay as they are.
    void visibleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "\u00e9t\u00e9.txt" << "\u00e9t\u00e9.txt";
        QTest::newRow("line feed") << "new\nline" << "new\u240aline";
        QTest::newRow("tab") << "a\tb" << "a\u2409b";
        QTest::newRow("zero byte and unit separator") << QString::fromUtf8("\0\x1f", 2) << "\u2400\u241f";
        QTest::newRow("delete") << "x\x7f" << "x\u2421";
        QTest::newRow("blank and backslash") << "a \\#012" << "a \\#012";
    }

    void visibleText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(::visibleText(text), shown);
    }

    // Each comma group of the size field moves one unit up the list. The first group stays whole
    // and takes the first two digits of the second group as decimals, cut rather than rounded:
    // '1,999' gives '1,99 KB'. A single group shows bytes with no decimals. Past PB the whole part
    // keeps growing, so seven groups give '1234,56 PB'. Every display ends in a blank.
    void sizes_data()
    {
        QTest::addColumn<QString>("sizeField");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("zero") << "0" << "0 B " << "0";
        QTest::newRow("512") << "512" << "512 B " << "512";
        QTest::newRow("4,096") << "4,096" << "4,09 KB " << "4096";
        QTest::newRow("cut, not rounded") << "1,999" << "1,99 KB " << "1999";
        QTest::newRow("1,234,567") << "1,234,567" << "1,23 MB " << "1234567";
        QTest::newRow("12,345,678,901") << "12,345,678,901" << "12,34 GB " << "12345678901";
        QTest::newRow("terabytes") << "999,999,999,999,999" << "999,99 TB " << "999999999999999";
        QTest::newRow("six groups") << "123,456,789,012,345,678" << "123,45 PB " << "123456789012345678";
        QTest::newRow("seven groups")
            << "1,234,567,890,123,456,789" << "1234,56 PB " << "1234567890123456789";
        QTest::newRow("eight groups")
            << "12,345,678,901,234,567,890,123" << "12345678,90 PB " << "12345678901234567890123";
    }

    void sizes()
    {
        QFETCH(QString, sizeField);
        QFETCH(QString, display);
        QFETCH(QString, bytes);
        // The table is written with the French decimal mark.
        QCOMPARE(displaySize(sizeField, units, QLocale(QLocale::French, QLocale::France)), display);
        // byteSize only drops the commas and returns text, so the 23-digit row, far beyond a
        // 64-bit integer, still comes back whole.
        QCOMPARE(byteSize(sizeField), bytes);
    }

    // The decimal mark and the date follow the locale; a date rsync did not print as a
    // calendar date stays as it came.
    void sizesAndDatesInTheLocale_data()
    {
        // Sizes take the locale's decimal mark, and a yyyy/MM/dd date is shown in the locale's
        // short date format, for example 2026/12/17 as 12/17/26 under en_US and 17.12.26 under
        // de_DE. The last five rows are not real dates or have another shape, and come back
        // unchanged.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sizeField");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shownDate");
        QTest::newRow("en_US") << "en_US" << "8,000,000" << "8.00 MB " << "2026/12/17" << "12/17/26";
        QTest::newRow("en_GB") << "en_GB" << "1,999" << "1.99 KB " << "2026/01/02" << "02/01/2026";
        QTest::newRow("fr_FR") << "fr_FR" << "8,000,000" << "8,00 MB " << "2026/12/17" << "17/12/2026";
        QTest::newRow("de_DE") << "de_DE" << "12,345,678,901" << "12,34 GB " << "2026/12/17" << "17.12.26";
        QTest::newRow("de_DE, bytes") << "de_DE" << "512" << "512 B " << "1999/02/28" << "28.02.99";
        QTest::newRow("C") << "C" << "4,096" << "4.09 KB " << "2026/12/17" << "17 Dec 2026";
        QTest::newRow("no such day") << "fr_FR" << "1" << "1 B " << "2026/02/30" << "2026/02/30";
        QTest::newRow("other shape") << "fr_FR" << "1" << "1 B " << "2026-12-17" << "2026-12-17";
        QTest::newRow("letters") << "fr_FR" << "1" << "1 B " << "20x6/12/17" << "20x6/12/17";
        QTest::newRow("year zero") << "fr_FR" << "1" << "1 B " << "0000/12/17" << "0000/12/17";
        QTest::newRow("signed") << "fr_FR" << "1" << "1 B " << "-026/12/17" << "-026/12/17";
    }
    void sizesAndDatesInTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, sizeField);
        QFETCH(QString, display);
        QFETCH(QString, date);
        QFETCH(QString, shownDate);
        // Both functions get the locale as an argument, so the result does not depend on the
        // locale of the machine running the test.
        QCOMPARE(displaySize(sizeField, units, QLocale(locale)), display);
        QCOMPARE(displayDate(date, QLocale(locale)), shownDate);
    }

    // A trailing slash is ignored, so 'docs/a/b/' gives 'b', inner blanks are kept, and an empty
    // path gives an empty component.
    void lastPathComponent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("component");
        QTest::newRow("module root") << "docs/" << "docs";
        QTest::newRow("nested folder") << "docs/a/b/" << "b";
        QTest::newRow("no trailing slash") << "docs/a" << "a";
        QTest::newRow("blank in name") << "docs/my  folder/" << "my  folder";
        QTest::newRow("empty") << "" << "";
    }

    void lastPathComponent()
    {
        QFETCH(QString, path);
        QFETCH(QString, component);
        QCOMPARE(::lastPathComponent(path), component);
    }

    // Runs before the table below, so that no earlier lookup of these names answers.
    void fileTypeIgnoresLocalFiles()
    {
        // The type must come from the name alone. 'picture' holds the same bytes as 'report.txt'
        // but counts as application, 'report.txt' counts as text, and a folder named 'album.png'
        // counts as image. The test works in a temporary folder so that these relative names reach
        // the files it wrote.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        for (const QString& name : {QString("report.txt"), QString("picture")}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png);
        }
        QVERIFY(QDir().mkdir("album.png"));
        const QString picture = getFileType("picture");
        const QString report = getFileType("report.txt");
        const QString album = getFileType("album.png");
        // The working folder is restored before any comparison, because a failing QCOMPARE returns
        // at once and would otherwise leave the process inside a folder that is removed when the
        // test ends.
        QDir::setCurrent(saved);
        QCOMPARE(picture, QString("application"));
        QCOMPARE(report, QString("text"));
        QCOMPARE(album, QString("image"));
    }

    // Lookups are remembered for the whole process: the rows come in an order that has
    // names sharing a suffix looked up both ways round.
    void fileType_data()
    {
        // Suffix case does not matter, and a name whose only dot is its first character has no
        // suffix. Some double suffixes decide as a whole: '.svg.gz' is an image while '.tar.gz'
        // and a plain '.gz' are application. Whole names decide too: 'pom.xml' and 'Makefile.in'
        // are text while 'data.xml' is application.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("text") << "readme.txt" << "text";
        QTest::newRow("image") << "photo.png" << "image";
        QTest::newRow("capital suffix") << "PHOTO.JPG" << "image";
        QTest::newRow("unknown suffix") << "data.qqq" << "application";
        QTest::newRow("no suffix") << "blob" << "application";
        QTest::newRow("dot file") << ".hidden" << "application";
        QTest::newRow("blanks") << "two  blanks.txt" << "text";
        QTest::newRow("compressed tar") << "archive.tar.gz" << "application";
        QTest::newRow("gzip") << "logs.gz" << "application";
        QTest::newRow("compressed drawing") << "drawing.svg.gz" << "image";
        QTest::newRow("xml") << "data.xml" << "application";
        QTest::newRow("maven project") << "pom.xml" << "text";
        QTest::newRow("makefile template") << "Makefile.in" << "text";
        // '.csv' comes before 'notes.csv', and 'notes.md' before '.md'. If a dot file and a suffix
        // shared one remembered key, the second lookup of either pair would get the first one's
        // answer.
        QTest::newRow("dot file named like a suffix") << ".csv" << "application";
        QTest::newRow("suffix of an earlier dot file") << "notes.csv" << "text";
        QTest::newRow("markdown") << "notes.md" << "text";
        QTest::newRow("dot file named like an earlier suffix") << ".md" << "application";
    }

    void fileType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        // Each row looks the name up again in the same process, so an answer remembered from an
        // earlier row or from fileTypeIgnoresLocalFiles is what gets tested.
        QCOMPARE(getFileType(name), type);
    }
};

// QtTest runs the slots in the order they are declared, which the order of
// fileTypeIgnoresLocalFiles before fileType relies on.
QTEST_GUILESS_MAIN(ListingTest)
#include "tst_listing.moc"
