// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "addresses.h"
#include "complaint.h"
#include "coresupport.h"
#include "digoutput.h"
#include "localcopy.h"
#include "modulelist.h"
#include "password.h"
#include "printedtext.h"
#include "rsynccommand.h"
#include "settingskeys.h"

#include <QtTest>

using namespace testsupport;

// Qt Test suite for the program's parsing and argument-building helpers. Each `X_data` slot fills
// a table with `addColumn` and `newRow`. QTest then runs the slot `X` once per row, and `QFETCH`
// reads that row's columns into locals of the same name.
class ToolsTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this once, before the first test slot, so whatever `nameApplication` sets up
    // holds for every row. That includes the default-constructed `QSettings` store that
    // `userNamesInKeys` writes to.
    void initTestCase() { nameApplication(); }

    // `whatIpVersion` answers 4 or 6 for a literal address and 0 for anything else. The rows show
    // that it checks values, not just shape: a byte must not exceed 255 and a group must not
    // exceed ffff. They also show that it neither trims blanks nor accepts host names.
    void literalAddresses_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("version");
        QTest::newRow("ipv4") << "192.168.1.20" << 4;
        // The shape is four dotted bytes, but 256 is out of range, so the answer is 0 rather than
        // 4.
        QTest::newRow("ipv4 byte above 255") << "192.168.1.256" << 0;
        QTest::newRow("ipv6 eight groups") << "2001:db8:0:0:0:0:0:1" << 6;
        QTest::newRow("ipv6 upper case hex") << "2001:DB8:0:0:0:0:FFFF:1" << 6;
        QTest::newRow("ipv6 shortened") << "2001:db8::1" << 6;
        QTest::newRow("ipv6 loopback") << "::1" << 6;
        // A dotted IPv4 tail inside an IPv6 address is accepted and counts as version 6.
        QTest::newRow("ipv6 with embedded ipv4") << "::ffff:192.0.2.1" << 6;
        // Two "::" gaps leave the number of missing groups undecided, so this is refused.
        QTest::newRow("ipv6 two gaps") << "2001::db8::1" << 0;
        QTest::newRow("ipv6 group above ffff") << "2001:db8:0:0:0:0:10000:1" << 0;
        QTest::newRow("ipv6 group not hex") << "2001:db8:0:0:0:0:0:g" << 0;
        // Dotted bytes are refused when they open an IPv6 address.
        QTest::newRow("eight groups of dotted bytes") << "1.2.3.4:0:0:0:0:0:0:1" << 0;
        QTest::newRow("four labels") << "a.b.c.d" << 0;
        QTest::newRow("empty byte") << "1..2.3" << 0;
        QTest::newRow("five bytes") << "1.2.3.4.5" << 0;
        // A leading plus sign makes the text no address, even though the text would still read as
        // numbers.
        QTest::newRow("signed byte") << "+1.2.3.4" << 0;
        // Blanks around an address are not trimmed here, so the result is 0. Trimming is left to
        // the argument builders; see `moduleListArguments`.
        QTest::newRow("spaces kept") << " 192.168.1.20 " << 0;
        QTest::newRow("host name") << "files.example" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void literalAddresses()
    {
        QFETCH(QString, server);
        QFETCH(int, version);
        QCOMPARE(whatIpVersion(server), version);
    }

    // `ipVersionFromDigAnswer` returns 4 or 6 and writes the address of the first A or AAAA record
    // it meets. It returns 0 when there is none. The pieces come from the `digOutput` and
    // `digRecord` helpers. Several outputs can be joined one after another, as when an A query and
    // an AAAA query are asked in turn.
    void digAnswers_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<uint>("version");
        QTest::addColumn<QString>("address");
        const QString name = QStringLiteral("files.example");
        QTest::newRow("A record") << digOutput(name, {digRecord(name, "A", "192.0.2.7")}) << 4u << "192.0.2.7";
        QTest::newRow("AAAA record") << digOutput(name, {digRecord(name, "AAAA", "2001:db8::7")}) << 6u
                                     << "2001:db8::7";
        QTest::newRow("first of two records")
            << digOutput(name, {digRecord(name, "A", "192.0.2.7"), digRecord(name, "A", "192.0.2.8")}) << 4u
            << "192.0.2.7";
        // The CNAME record comes first, but its target is a name, not an address. It is passed
        // over, and the A record after it is taken.
        QTest::newRow("alias first")
            << digOutput("www.example", {digRecord("www.example", "CNAME", "files.example."),
                                         digRecord(name, "A", "192.0.2.7")})
            << 4u << "192.0.2.7";
        // The first output has an empty answer section. The search goes on into the second output
        // and finds version 6 there.
        QTest::newRow("only AAAA answered, after an empty A answer")
            << digOutput(name, {}) + digOutput(name, {digRecord(name, "AAAA", "2001:db8::7")}) << 6u << "2001:db8::7";
        // Both outputs answer, and the earlier record wins: version 4 is returned and the AAAA
        // answer is never reached.
        QTest::newRow("A answer before AAAA answer")
            << digOutput(name, {digRecord(name, "A", "192.0.2.7")}) + digOutput(name, {digRecord(name, "AAAA", "2001:db8::7")})
            << 4u << "192.0.2.7";
        QTest::newRow("no answer section") << digOutput(name, {}) << 0u << "";
        // The doubled tab makes one field empty, so the line has too few fields to hold an
        // address. It is skipped, and nothing else is found, giving 0.
        QTest::newRow("record line of four fields")
            << digOutput(name, {QStringLiteral("files.example.\t\t300\tIN\tA")}) << 0u << "";
        // A line that is too short is skipped, not treated as the end of the answer. The full
        // record after it still gives 192.0.2.7.
        QTest::newRow("short record line before a full one")
            << digOutput(name, {QStringLiteral("files.example.\t300\tIN\tA"), digRecord(name, "A", "192.0.2.7")})
            << 4u << "192.0.2.7";
        // `section(";; Query", 0, 0)` keeps only the text before the first ";; Query" mark. Such a
        // piece is expected to yield no address at all.
        QTest::newRow("output cut before the query line")
            << digOutput(name, {digRecord(name, "A", "192.0.2.7")}).section(QStringLiteral(";; Query"), 0, 0)
            << 0u << "";
        QTest::newRow("empty piece") << "" << 0u << "";
    }
    void digAnswers()
    {
        QFETCH(QString, piece);
        QFETCH(uint, version);
        QFETCH(QString, address);
        QString found;
        QCOMPARE(ipVersionFromDigAnswer(piece, &found), version);
        // What `found` holds after a 0 answer is not checked, so callers should not read it on
        // failure.
        if (version != 0)
            QCOMPARE(found, address);
    }

    // `moduleRowFromLine` recognises a module line of a daemon's listing: a name field of at least
    // 15 bytes, then a tab, then a comment. It writes the row as "name\n\tcomment", with the
    // name's trailing blanks dropped and inner blanks kept. Any other line returns false.
    void moduleRows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isRow");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded name") << "pub            \tPublic mirror\n" << true << "pub\n\tPublic mirror" << "pub";
        QTest::newRow("inner space kept")
            << "my files       \tShared files\n" << true << "my files\n\tShared files" << "my files";
        // Only the text up to the next tab is kept as the comment. "second part" is dropped.
        QTest::newRow("comment cut at a tab")
            << "alpha          \tfirst part\tsecond part\n" << true << "alpha\n\tfirst part" << "alpha";
        // An empty comment still makes a row: the row ends in "\n\t" with nothing after it.
        QTest::newRow("no comment") << "ghost          \t\n" << true << "ghost\n\t" << "ghost";
        QTest::newRow("last line without line feed") << "pub            \tPublic mirror" << true
                                                     << "pub\n\tPublic mirror" << "pub";
        // A name that fills all 15 places by itself needs no padding before its tab.
        QTest::newRow("name of 15 characters, no padding")
            << "fifteen_chars_x\tLong name\n" << true << "fifteen_chars_x\n\tLong name" << "fifteen_chars_x";
        // As the row name says, the 15-place field is measured in UTF-8 bytes. A name whose
        // encoding has more bytes than characters therefore needs fewer spaces before the tab.
        QTest::newRow("padded to 15 bytes, not characters")
            << QString::fromUtf8("\xc3\xa9t\xc3\xa9          \tSummer\n") << true
            << QString::fromUtf8("\xc3\xa9t\xc3\xa9\n\tSummer") << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
        QTest::newRow("motd") << "Welcome to test daemon\n" << false << "" << "";
        // The text before the tab is shorter than 15 bytes, so this is a greeting line despite the
        // tab.
        QTest::newRow("motd line holding a tab") << "Rules:\tbe nice\n" << false << "" << "";
        // "pub" plus 11 blanks is 14 bytes, one short of the field, so the line is not a row.
        QTest::newRow("blanks short of the padding") << "pub           \tPublic mirror\n" << false << "" << "";
        QTest::newRow("blank line") << "\n" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void moduleRows()
    {
        QFETCH(QString, line);
        QFETCH(bool, isRow);
        QFETCH(QString, row);
        QFETCH(QString, name);
        QString made;
        QCOMPARE(moduleRowFromLine(line, &made), isRow);
        if (isRow) {
            QCOMPARE(made, row);
            // `moduleNameFromRow` gives back the name from a row built above. Running both calls
            // in turn checks that they agree on the row's layout.
            QCOMPARE(moduleNameFromRow(made), name);
        }
    }

    // Whole outputs of `rsync rsync://host:port/` as captured (cat -A: ^I a tab).
    void moduleLists_data()
    {
        // `moduleListFromLines` splits a listing at its last blank line. Lines before it form the
        // greeting, and lines after it are module rows. With no blank line, every line is read as
        // a row. With nothing after the blank line, there are no rows. The "\#033" escapes are
        // gone by the time the lines reach it.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no greeting") << "pub            \tplain\n" << "" << QStringList{"pub\n\tplain"};
        QTest::newRow("greeting") << "Welcome to test daemon\n\npub            \tPublic mirror\npriv           \tPrivate stuff\n"
                                  << "Welcome to test daemon"
                                  << QStringList{"pub\n\tPublic mirror", "priv\n\tPrivate stuff"};
        // "fakemod" is shaped like a row but stands above the last blank line, so it stays in the
        // greeting. Its tab is shown as a blank there.
        QTest::newRow("module-shaped greeting line, escapes")
            << "Hello\\#033[31m red\\#033[0m\nfakemod        \tonly in the greeting\n\n"
               "pub            \t\\#033[31mRED\\#033[0m x\n"
            << "Hello red\nfakemod         only in the greeting" << QStringList{"pub\n\tRED x"};
        // Only the last blank line splits the output. An earlier blank line stays inside the
        // greeting, so the greeting spans three lines.
        QTest::newRow("greeting holding an empty line")
            << "one\n\nghost          \tnot a module\n\npub            \tc\n"
            << "one\n\nghost           not a module" << QStringList{"pub\n\tc"};
        QTest::newRow("greeting, no module listed") << "Closed today\n\n" << "Closed today" << QStringList{};
        QTest::newRow("nothing") << "" << "" << QStringList{};
    }
    void moduleLists()
    {
        QFETCH(QString, output);
        QFETCH(QString, greeting);
        QFETCH(QStringList, rows);
        QStringList lines;
        // Each line passes through `forEachLine` and `decodePrinted` before `moduleListFromLines`
        // sees it. The rows and greeting are therefore compared as decoded text, without escape
        // codes.
        forEachLine(output.toUtf8(), [&](std::string_view line) { lines << decodePrinted(line); });
        const ModuleList list = moduleListFromLines(lines);
        QCOMPARE(list.greeting, greeting);
        QCOMPARE(list.rows, rows);
    }

    // Text for a person: what a terminal would act on is left out.
    void plainText_data()
    {
        // `plainPrintedText` turns printed bytes into text for a person. It drops escape sequences
        // whether they come raw or in the "\#033" form, and drops control characters. It turns a
        // tab into a blank. Multi-byte UTF-8 text is kept as it is.
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << QByteArray("Public mirror") << "Public mirror";
        QTest::newRow("colour, escaped") << QByteArray("\\#033[1;31mRED\\#033[0m!") << "RED!";
        QTest::newRow("colour, raw") << QByteArray("\x1b[31mRED\x1b[0m") << "RED";
        // An operating-system command sequence is dropped up to and including its ending byte. So
        // is its text, which would otherwise set a window title. Only "az" remains.
        QTest::newRow("title by BEL") << QByteArray("a\x1b]0;owned\x07z") << "az";
        // The same kind of sequence can also end with ESC followed by a backslash. That two-byte
        // end is dropped as well.
        QTest::newRow("title by ST") << QByteArray("a\x1b]2;owned\x1b\\z") << "az";
        // ESC "(" takes exactly one more byte as its argument. The "q" after it is kept as plain
        // text, not turned into a drawing character.
        QTest::newRow("charset") << QByteArray("a\x1b(0q\x1b(Bz") << "aqz";
        // ESC followed by a single byte is dropped as a two-byte sequence.
        QTest::newRow("short escape") << QByteArray("a\x1b" "cz") << "az";
        // Carriage return, backspace, BEL, DEL, the following two-byte control and the closing
        // line feed are all dropped. The "5m" after them stays, because it is plain text once the
        // control before it is gone.
        QTest::newRow("controls") << QByteArray("a\r\b\x07\x7f\xc2\x9b" "5mz\n") << "a5mz";
        QTest::newRow("tab") << QByteArray("a\tb") << "a b";
        // An ESC at the very end, or a sequence the input cuts off before its final byte, is
        // dropped to the end of the input instead of leaking into the text.
        QTest::newRow("ESC at the end") << QByteArray("a\x1b") << "a";
        QTest::newRow("unended CSI") << QByteArray("a\x1b[12") << "a";
        QTest::newRow("accents kept") << QByteArray("\xc3\xa9t\xc3\xa9") << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
    }
    void plainText()
    {
        QFETCH(QByteArray, printed);
        QFETCH(QString, plain);
        QCOMPARE(plainPrintedText(std::string_view(printed.constData(), size_t(printed.size()))), plain);
    }

    // Each user name comes back from the settings store as it went in, and two users never
    // share a keychain key, whatever their names hold.
    void userNamesInKeys_data()
    {
        // `userNameKey` writes a user name so that it can serve as one `QSettings` key, and
        // `userNameFromKey` reverses it. `keychainKey` joins user, server and module. The second
        // pair of columns names a user and server that must never get the same keychain key as the
        // first pair.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("otherUser");   // a user of another server, whose key
        QTest::addColumn<QString>("otherServer"); // the plain key format would confuse
        QTest::newRow("plain") << "carol" << "carol" << "other.example";
        QTest::newRow("at sign") << "a@b" << "a" << "b@files.example";
        QTest::newRow("slash") << "x/y" << "x" << "files.example";
        QTest::newRow("backslash") << "x\\y" << "x\\y" << "other.example";
        QTest::newRow("leading slash") << "/root" << "root" << "other.example";
        // If "@" were written as "%40" without also escaping "%", these two names would meet on
        // one key.
        QTest::newRow("escape-like text") << "a%40b" << "a@b" << "files.example";
        QTest::newRow("percent") << "100%" << "100%" << "other.example";
    }
    void userNamesInKeys()
    {
        QFETCH(QString, user);
        QFETCH(QString, otherUser);
        QFETCH(QString, otherServer);
        // The "Passwords" group is emptied before and after, so keys left by earlier rows or runs
        // cannot join the list. A "/" left in a key would make `QSettings` read it as a subgroup,
        // and `childKeys` would then not list it.
        QSettings settings;
        settings.remove("Passwords");
        settings.setValue("Passwords/files.example/vault/" + userNameKey(user), true);
        settings.setValue("Passwords/files.example/vault/" + userNameKey("dave"), true);
        settings.beginGroup("Passwords/files.example/vault");
        QStringList users;
        for (const QString& key : settings.childKeys())
            users << userNameFromKey(key);
        settings.endGroup();
        settings.remove("Passwords");
        // Both lists are sorted, so the comparison does not depend on the order in which
        // `childKeys` returns keys.
        users.sort();
        QStringList expected{user, "dave"};
        expected.sort();
        QCOMPARE(users, expected);
        QVERIFY(keychainKey(user, "files.example", "vault") != keychainKey(otherUser, otherServer, "vault"));
        // Names the old format could hold keep their keys.
        if (userNameKey(user) == user)
            QCOMPARE(keychainKey(user, "files.example", "vault"), user + "@files.example/vault");
    }

    // `presenceTestArguments` adds "-4" or "-6" only for versions 4 and 6. It uses a 10-second
    // connection timeout and "-nq". The target is always "[server]::module", with the server
    // bracketed even when it is a host name.
    void presenceArguments_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<uint>("port");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ipv6") << 6 << 873u << "2001:db8:0:0:0:0:0:1"
                              << QStringList{"-6", "--contimeout=10", "-nq", "--port=873", "[2001:db8:0:0:0:0:0:1]::pub"};
        QTest::newRow("ipv4") << 4 << 8873u << "192.0.2.7"
                              << QStringList{"-4", "--contimeout=10", "-nq", "--port=8873", "[192.0.2.7]::pub"};
        QTest::newRow("no version") << 0 << 873u << "2001:db8:0:0:0:0:0:1"
                                    << QStringList{"--contimeout=10", "-nq", "--port=873", "[2001:db8:0:0:0:0:0:1]::pub"};
        QTest::newRow("host name in brackets")
            << 4 << 873u << "files.example" << QStringList{"-4", "--contimeout=10", "-nq", "--port=873", "[files.example]::pub"};
        // This builder does not trim the server, so the blanks end up inside the brackets.
        QTest::newRow("server not trimmed") << 0 << 873u << " files.example "
                                            << QStringList{"--contimeout=10", "-nq", "--port=873", "[ files.example ]::pub"};
    }
    void presenceArguments()
    {
        QFETCH(int, version);
        QFETCH(uint, port);
        QFETCH(QString, server);
        QFETCH(QStringList, arguments);
        QCOMPARE(presenceTestArguments(version, port, server, QStringLiteral("pub")), arguments);
    }

    // `moduleListArguments` trims the server and uses a 20-second timeout without "-nq". It ends
    // in "[server]::" with no module, which asks the daemon for its module list. A blank or
    // still-bracketed server gives an empty list.
    void moduleListArguments_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<uint>("port");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ipv4 trimmed") << 4 << 873u << " 192.0.2.7 "
                                      << QStringList{"-4", "--contimeout=20", "--port=873", "[192.0.2.7]::"};
        QTest::newRow("host name with ipv4") << 4 << 8873u << "files.example"
                                             << QStringList{"-4", "--contimeout=20", "--port=8873", "[files.example]::"};
        QTest::newRow("ipv6 in brackets") << 6 << 873u << "2001:db8:0:0:0:0:0:1"
                                          << QStringList{"-6", "--contimeout=20", "--port=873", "[2001:db8:0:0:0:0:0:1]::"};
        // A name of unknown version is never given as no host: rsync resolves it.
        QTest::newRow("no version, name left to rsync") << 0 << 873u << "files.example"
                                             << QStringList{"--contimeout=20", "--port=873", "[files.example]::"};
        // A version other than 4 or 6 gives no family flag. Port 0 is passed through unchanged.
        QTest::newRow("unknown version, name left to rsync") << 5 << 0u << "files.example"
                                                  << QStringList{"--contimeout=20", "--port=0", "[files.example]::"};
        // Read by rsync as the daemon "files.example", not as one named with the colons.
        QTest::newRow("name with colons") << 0 << 873u << "files.example::"
                                          << QStringList{"--contimeout=20", "--port=873", "[files.example::]::"};
        // An address still in brackets gives an empty list rather than "[[::1]]::".
        QTest::newRow("ipv6 still bracketed, refused") << 6 << 873u << "[::1]" << QStringList();
        QTest::newRow("no server, refused") << 0 << 873u << " " << QStringList();
    }
    void moduleListArguments()
    {
        QFETCH(int, version);
        QFETCH(uint, port);
        QFETCH(QString, server);
        QFETCH(QStringList, arguments);
        // The "::" prefix reaches the free function. Inside this class, the unqualified name would
        // find the test slot of the same name instead.
        QCOMPARE(::moduleListArguments(version, port, server), arguments);
    }

    // `plainServer` trims blanks and removes one pair of brackets, but only when what they hold is
    // an IPv6 address, zone included. Anything else is kept as typed, and the argument builders
    // later refuse such forms.
    void plainServers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain");
        QTest::newRow("ipv6 in brackets") << "[::1]" << "::1";
        QTest::newRow("ipv6 with blanks around") << " [2001:db8::1] " << "2001:db8::1";
        QTest::newRow("ipv6 with a zone") << "[fe80::1%eth0]" << "fe80::1%eth0";
        QTest::newRow("ipv6 as it is") << "::1" << "::1";
        QTest::newRow("name in brackets") << "[files.example]" << "[files.example]";
        // Only one pair could come off, and what remains, "[::1]", is not an IPv6 address by
        // itself. So nothing is removed.
        QTest::newRow("brackets twice") << "[[::1]]" << "[[::1]]";
        QTest::newRow("ipv4 in brackets") << "[127.0.0.1]" << "[127.0.0.1]";
        QTest::newRow("empty brackets") << "[]" << "[]";
        QTest::newRow("name trimmed") << " files.example " << "files.example";
    }
    void plainServers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        QCOMPARE(plainServer(typed), plain);
        // Applying `plainServer` a second time must change nothing. Otherwise a value stored after
        // one pass could lose its brackets later.
        QCOMPARE(plainServer(plain), plain);
    }

    // `argument` is the last argument expected from both the upload builder and the listing
    // builder. An empty `argument` means `transferArguments`, `listingArguments` and
    // `presenceTestArguments` all return an empty list.
    void daemonArgumentsNameTheDaemon_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("argument");
        QTest::newRow("ipv6 typed in brackets") << "[::1]" << "" << "v6" << "[::1]::v6/";
        QTest::newRow("ipv6 typed bare") << "::1" << "" << "v6" << "[::1]::v6/";
        QTest::newRow("ipv6 with a zone") << "[fe80::1%lo]" << "" << "v6" << "[fe80::1%lo]::v6/";
        // The login is placed inside the brackets, before "@" and the address.
        QTest::newRow("ipv6 with a login") << "[::1]" << "carol" << "v6" << "[carol@::1]::v6/";
        // The brackets keep a colon in a name from being read by rsync as the "::" that separates
        // host and module.
        QTest::newRow("name with a colon") << "files:example" << "" << "pub" << "[files:example]::pub/";
        QTest::newRow("name ending in ::") << "files.example::" << "" << "pub" << "[files.example::]::pub/";
        QTest::newRow("login with a colon") << "127.0.0.1" << "ca:rol" << "pub" << "[ca:rol@127.0.0.1]::pub/";
        // An empty module is refused by every builder, even though the listing builder is given
        // "/" as its path.
        QTest::newRow("empty module") << "::1" << "" << "" << "";
        QTest::newRow("brackets twice") << "[[::1]]" << "" << "v6" << "";
        QTest::newRow("name in brackets") << "[files.example]" << "" << "pub" << "";
        // A slash in the server, or a slash or closing bracket in the login, makes the argument
        // unsafe to build, so all three builders return nothing.
        QTest::newRow("slash in the server") << "files.example/x" << "" << "pub" << "";
        QTest::newRow("slash in the login") << "::1" << "a/b" << "v6" << "";
        QTest::newRow("bracket in the login") << "::1" << "a]b" << "v6" << "";
        QTest::newRow("no server") << "" << "carol" << "v6" << "";
    }
    // Every argument built for a daemon is one that rsync reads as that daemon: an upload to a
    // closed port of it fails on the connection and writes nothing here. One that rsync would
    // read otherwise is never built.
    void daemonArgumentsNameTheDaemon()
    {
        QFETCH(QString, typed);
        QFETCH(QString, user);
        QFETCH(QString, module);
        QFETCH(QString, argument);
        // The temporary folder is both the upload's source and rsync's working folder. If rsync
        // read the argument as a local path, the copy would land here.
        QTemporaryDir here;
        const QString sent = here.filePath("sent.txt");
        QVERIFY(writeLocalFile(sent, "sent\n"));
        TransferRequest upload;
        // Port 1 is used as a port where no daemon is expected to answer, so the upload should
        // fail while connecting.
        upload.port = 1;
        // The host part is built the way a typed server would reach it: through `plainServer`,
        // with "user@" in front when there is a login.
        upload.hostPart = (user.isEmpty() ? QString() : user + '@') + plainServer(typed);
        upload.service = module;
        upload.direction = TransferDirection::Upload;
        upload.localSource = sent;
        const QStringList arguments = transferArguments(upload);
        // Version 0 and port 1 mean no family flag. The module is given with a trailing slash,
        // which makes the argument match the upload's last one.
        const QStringList listing = listingArguments(0, 1, upload.hostPart, module + '/');
        if (argument.isEmpty()) {
            QCOMPARE(arguments, QStringList());
            QCOMPARE(listing, QStringList());
            QCOMPARE(presenceTestArguments(0, 1, upload.hostPart, module), QStringList());
            return;
        }
        // For an upload, the daemon target is the last argument, so the last elements are
        // compared.
        QCOMPARE(arguments.last(), argument);
        QCOMPARE(listing.last(), argument);

        QProcess rsync;
        rsync.setWorkingDirectory(here.path());
        // "--contimeout=5" keeps a slow connection attempt well inside the 30-second wait below.
        rsync.start("rsync", QStringList{"--contimeout=5"} + arguments);
        QVERIFY(rsync.waitForFinished(30000));
        const QString said = QString::fromUtf8(rsync.readAllStandardError());
        // rsync's code for a failed connection: a local copy would have ended well.
        QCOMPARE(rsync.exitCode(), 10);
        // rsync prints this message when a daemon-only option meets a target it did not read as a
        // daemon. Its absence shows that the argument named a daemon.
        QVERIFY2(!said.contains("may only be used when connecting to an rsync daemon"), qPrintable(said));
        // Hidden entries are listed as well. This way, neither a copied file nor a partial folder
        // can have been created beside "sent.txt".
        QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"sent.txt"});
    }

    // `rsyncErrorStrings` maps rsync exit codes to texts, and `rsyncErrorString` must agree with
    // it. Codes not in the table give an empty string.
    void rsyncExitTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QList<QPair<int, const char*>> texts{
            {0, "Success. The rsync command completed successfully without any errors."},
            {1, "Syntax or usage error. There was a problem with the syntax of the rsync command or with the options "
                "specified."},
            {2, "Protocol incompatibility. There was a problem with the protocol version or negotiation between the "
                "rsync client and server."},
            {3, "Errors selecting input/output files, dirs. There was a problem with the source or destination file "
                "or directory specified in the rsync command."},
            {4, "Requested action not supported: An attempt was made to use an unsupported action or option."},
            {5, "Error starting client-server protocol."},
            {6, "Daemon unable to append to log-file. The rsync daemon was unable to write to its log file."},
            {10, "Error in socket I/O. There was an error with the socket input/output."},
            {11, "Error in file I/O. There was an error reading or writing to a file."},
            {12, "Error in rsync protocol data stream. There was an error in the rsync protocol data stream."},
            {13, "Errors with program diagnostics. There was an error generating program diagnostics."},
            {14, "Error in IPC code. There was an error in the inter-process communication (IPC) code."},
            {20, "Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal."},
            {21, "Some error returned by waitpid(). An error occurred while waiting for a child process to complete."},
            {22, "Error allocating core memory buffers. There was an error allocating memory buffers."},
            {23, "Partial transfer due to error. The rsync command completed with an error, but some files may have "
                 "been transferred successfully."},
            {24, "Partial transfer due to vanished source files. Some source files disappeared before they could be "
                 "transferred."},
        };
        // `addRow` formats each row's name, for example "code 23", from the exit code.
        for (const auto& entry : texts)
            QTest::addRow("code %d", entry.first) << entry.first << QString::fromUtf8(entry.second);
        // 7 and 25 fall in gaps of the table, and -1 is below it. `value()` returns an empty
        // string for each.
        QTest::newRow("code 7") << 7 << "";
        QTest::newRow("code 25") << 25 << "";
        QTest::newRow("code -1") << -1 << "";
    }
    void rsyncExitTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(rsyncErrorStrings.value(code), text);
        QCOMPARE(rsyncErrorString(code), text);
    }

    void rsyncExitTextsCoverSeventeenCodes()
    {
        // The keys are compared as an ordered list, so they must come back in ascending order.
        // That makes seventeen codes, with 7 to 9 and 15 to 19 left out.
        QCOMPARE(rsyncErrorStrings.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24}));
    }

    // The locale variables of the program (empty: not set) and the ones its rsync children get.
    void rsyncChildLocale_data()
    {
        // The variables are looked at in the order `LC_ALL`, `LC_CTYPE`, `LANG`. When the first
        // one set already names UTF-8 (".UTF-8", ".utf8", with or without a modifier), the child
        // gets it unchanged. A non-UTF-8 `LC_ALL` becomes C.UTF-8. Otherwise a non-UTF-8 or
        // missing character locale gives `LC_CTYPE` the value C.UTF-8. `LANG` always passes
        // through unchanged.
        QTest::addColumn<QByteArray>("all");
        QTest::addColumn<QByteArray>("ctype");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("childAll");
        QTest::addColumn<QString>("childCtype");
        QTest::newRow("UTF-8 language") << QByteArray() << QByteArray() << QByteArray("fr_FR.UTF-8") << "" << "";
        QTest::newRow("utf8 spelling") << QByteArray() << QByteArray() << QByteArray("C.utf8") << "" << "";
        QTest::newRow("UTF-8 with a modifier")
            << QByteArray() << QByteArray() << QByteArray("sr_RS.UTF-8@latin") << "" << "";
        QTest::newRow("UTF-8 character locale")
            << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("C") << "" << "en_US.UTF-8";
        QTest::newRow("no locale") << QByteArray() << QByteArray() << QByteArray() << "" << "C.UTF-8";
        QTest::newRow("POSIX language") << QByteArray() << QByteArray() << QByteArray("POSIX") << "" << "C.UTF-8";
        // `LC_CTYPE` outranks `LANG`, so its Latin-1 value decides the case even though `LANG` is
        // UTF-8. The child gets C.UTF-8.
        QTest::newRow("Latin-1 character locale")
            << QByteArray() << QByteArray("de_DE.ISO-8859-1") << QByteArray("de_DE.UTF-8") << "" << "C.UTF-8";
        QTest::newRow("C for everything")
            << QByteArray("C") << QByteArray() << QByteArray("en_US.UTF-8") << "C.UTF-8" << "";
        // `LC_ALL` is replaced, and the UTF-8 `LC_CTYPE` is kept as it is underneath.
        QTest::newRow("C for everything over a UTF-8 character locale")
            << QByteArray("C") << QByteArray("en_US.UTF-8") << QByteArray() << "C.UTF-8" << "en_US.UTF-8";
        // A UTF-8 `LC_ALL` already decides every category, so the "C" in `LC_CTYPE` is left alone.
        QTest::newRow("UTF-8 for everything")
            << QByteArray("de_DE.utf8") << QByteArray("C") << QByteArray() << "de_DE.utf8" << "C";
    }
    void rsyncChildLocale()
    {
        QFETCH(QByteArray, all);
        QFETCH(QByteArray, ctype);
        QFETCH(QByteArray, lang);
        QFETCH(QString, childAll);
        QFETCH(QString, childCtype);
        // Each row sets the program's own variables for this row, and an empty value stands for
        // not set.
        EnvOverride programAll("LC_ALL", all);
        EnvOverride programCtype("LC_CTYPE", ctype);
        EnvOverride programLang("LANG", lang);
        QProcess child;
        setRsyncPassword(&child, QStringLiteral("pw"));
        const QProcessEnvironment environment = child.processEnvironment();
        // `value()` returns an empty string both for a missing variable and for an empty one. An
        // empty expectation therefore means the child gets no usable value.
        QCOMPARE(environment.value(QStringLiteral("LC_ALL")), childAll);
        QCOMPARE(environment.value(QStringLiteral("LC_CTYPE")), childCtype);
        QCOMPARE(environment.value(QStringLiteral("LANG")), QString::fromLatin1(lang));
        QCOMPARE(environment.value(QStringLiteral("RSYNC_PASSWORD")), QStringLiteral("pw"));
        // `rsyncEnvironment()` must equal the child's environment minus the password. This proves
        // that `setRsyncPassword` adds `RSYNC_PASSWORD` and changes nothing else.
        QProcessEnvironment withoutPassword = environment;
        withoutPassword.remove(QStringLiteral("RSYNC_PASSWORD"));
        QCOMPARE(rsyncEnvironment(), withoutPassword);
    }

    // What rsync and the daemon said, as rsync 3.5 prints it, among listing rows and the motd.
    void complaints_data()
    {
        // `rsyncComplaint` picks from the output the one line worth showing and prefixes it.
        // Daemon lines starting "@ERROR:" or "ERROR:" get "The server said:". Lines starting
        // "rsync:" get "rsync said:", and so does a lone "rsync error:" line, once its prefix is
        // dropped. The choice sets `loginRefused` for auth failures. It also sets `optionRefused`,
        // naming the option only when it is one the program adds itself.
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("line"); // as the box shows it
        QTest::addColumn<bool>("loginRefused");
        QTest::addColumn<bool>("optionRefused");
        QTest::addColumn<QString>("refusedOption");
        // These trailing lines repeat only a code. The rows check that an earlier, more specific
        // line is chosen over them.
        const QByteArray protocol5 =
            "rsync error: error starting client-server protocol (code 5) at main.c(1954) [Receiver=3.5.0]\n";
        const QByteArray socket10 = "rsync error: error in socket IO (code 10) at io.c(907) [Receiver=3.5.0]\n";
        QTest::newRow("max connections")
            << "@ERROR: max connections (1) reached -- try again later\n" + protocol5
            << "The server said: max connections (1) reached -- try again later" << false << false << "";
        QTest::newRow("refused login after the motd")
            << "Welcome\n\n@ERROR: auth failed on module priv\n" + protocol5
            << "The server said: auth failed on module priv" << true << false << "";
        // rsync's password prompt has no line break after it, so "@ERROR:" can follow it on the
        // same line and still counts.
        QTest::newRow("refused login after a password prompt")
            << QByteArray("Password: @ERROR: auth failed on module priv\n")
            << "The server said: auth failed on module priv" << true << false << "";
        // "auth failed" in a greeting line or in a listing row is not a complaint, even when the
        // row's file name holds "@ERROR:". Nothing is shown and no flag is set.
        QTest::newRow("file and motd saying auth failed")
            << QByteArray("auth failed here\n-rw-r--r--              3 2026/12/16 10:56:15 auth failed.txt\n"
                          "-rw-r--r--              3 2026/12/16 10:56:15 @ERROR: auth failed on module x\n")
            << "" << false << false << "";
        QTest::newRow("unknown module") << "@ERROR: Unknown module 'nope'\n" + protocol5
                                        << "The server said: Unknown module 'nope'" << false << false << "";
        QTest::newRow("closed port")
            << "rsync: [Receiver] failed to connect to 127.0.0.1 (127.0.0.1): Connection refused (111)\n" + socket10
            << "rsync said: [Receiver] failed to connect to 127.0.0.1 (127.0.0.1): Connection refused (111)" << false
            << false << "";
        QTest::newRow("rsync's error line alone")
            << socket10 << "rsync said: error in socket IO (code 10) at io.c(907) [Receiver=3.5.0]" << false << false
            << "";
        // The leading empty line is skipped. The first "rsync:" line wins over the later read
        // error.
        QTest::newRow("refused xattrs")
            << "\nrsync: The server is configured to refuse --xattrs (-X)\n"
               "rsync: [Receiver] read error: Connection reset by peer (104)\n" + socket10
            << "rsync said: The server is configured to refuse --xattrs (-X)" << false << true << "xattrs";
        // The long name reads "(null)", so the option is reported by its letter "D".
        QTest::newRow("refused devices and specials")
            << "rsync: The server is configured to refuse --(null) (-D)\n" + socket10
            << "rsync said: The server is configured to refuse --(null) (-D)" << false << true << "D";
        // An upload's standard error, as rsync 3.5 printed it against daemons here.
        const QByteArray refusedUpload = "rsync error: requested action not supported (code 4) at clientserver.c(1267) "
                                         "[Receiver=3.5.0]\nrsync: [sender] read error: Connection reset by peer (104)\n";
        QTest::newRow("refused partial (refuse options = delete partial)")
            << "rsync: The server is configured to refuse --partial\n" + refusedUpload
            << "rsync said: The server is configured to refuse --partial" << false << true << "partial";
        QTest::newRow("refused partial folder (refuse options = partial-dir)")
            << "rsync: The server is configured to refuse --partial-dir\n" + refusedUpload
            << "rsync said: The server is configured to refuse --partial-dir" << false << true << "partial-dir";
        // The option is refused, so `optionRefused` is true. It is not one the program adds, so no
        // option is named to leave out.
        QTest::newRow("refused option of no letter, not Brevoli's")
            << "rsync: The server is configured to refuse --delete\n" + refusedUpload
            << "rsync said: The server is configured to refuse --delete" << false << true << "";
        // Only an exact, whole option name is reported. A cut name or extra words after it leave
        // `refusedOption` empty.
        QTest::newRow("refused option's name cut short")
            << "rsync: The server is configured to refuse --partial-\n" + refusedUpload
            << "rsync said: The server is configured to refuse --partial-" << false << true << "";
        QTest::newRow("refused option with words after it")
            << "rsync: The server is configured to refuse --partial now\n" + refusedUpload
            << "rsync said: The server is configured to refuse --partial now" << false << true << "";
        // Dry run and recursion are refused but not named, so a retry does not leave them out.
        QTest::newRow("refused dry run")
            << "rsync: The server is configured to refuse --dry-run (-n)\n" + socket10
            << "rsync said: The server is configured to refuse --dry-run (-n)" << false << true << "";
        QTest::newRow("refused recursion is not left out")
            << "rsync: The server is configured to refuse --recursive (-r)\n" + socket10
            << "rsync said: The server is configured to refuse --recursive (-r)" << false << true << "";
        // Only the ESC byte and the carriage return are dropped, and the tab becomes a blank.
        // Unlike `plainPrintedText`, this keeps the "[31m" that followed the ESC.
        QTest::newRow("control characters and a carriage return")
            << QByteArray("@ERROR: busy\x1b[31m now\t!\r\n") << "The server said: busy [31m now !" << false
            << false << "";
        // A 500-character message is cut to its first 199 characters plus one ellipsis character,
        // making 200 after the prefix.
        QTest::newRow("long line cut") << "@ERROR: " + QByteArray(500, 'x') + "\n"
                                       << "The server said: " + QString(199, 'x') + QChar(0x2026) << false << false
                                       << "";
        // "ERROR:" without "@" also counts as the server's word. It is chosen over the "rsync
        // error:" line, and the progress line before it is ignored.
        QTest::newRow("read-only module refuses an upload")
            << QByteArray("sending incremental file list\nERROR: module is read only\n"
                          "rsync error: syntax or usage error (code 1) at main.c(1185) [Receiver=3.2.7]\n")
            << "The server said: module is read only" << false << false << "";
        QTest::newRow("write-only module refuses a listing")
            << QByteArray("ERROR: module is write only\nrsync error: syntax or usage error (code 1) at main.c(951)\n")
            << "The server said: module is write only" << false << false << "";
        QTest::newRow("nothing said") << QByteArray("receiving incremental file list\nbig.iso\n") << "" << false
                                      << false << "";
    }
    void complaints()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, line);
        QFETCH(bool, loginRefused);
        QFETCH(bool, optionRefused);
        QFETCH(QString, refusedOption);
        const RsyncComplaint said = rsyncComplaint(output);
        QCOMPARE(complaintLine(said), line);
        QCOMPARE(said.loginRefused, loginRefused);
        QCOMPARE(said.optionRefused, optionRefused);
        QCOMPARE(said.refusedOption, refusedOption);
    }

    // What a save folder holds of a remote file of 10 bytes: the part of a stopped transfer in
    // the partial folder comes first, then the file under its real name by its size.
    void localCopies_data()
    {
        // `localCopyOf` sorts what the save folder holds for a remote file of 10 bytes. Any part
        // in the partial folder, even an empty one beside a full file, gives `Partial`. Otherwise
        // a smaller file, empty included, gives `Older`, and one of 10 bytes or more gives
        // `Whole`. No file gives `None`.
        QTest::addColumn<QByteArray>("realName"); // "<none>" for no file
        QTest::addColumn<QByteArray>("partial");  // "<none>" for no part
        QTest::addColumn<int>("copy");
        const QByteArray none("<none>");
        QTest::newRow("nothing") << none << none << int(LocalCopy::None);
        QTest::newRow("part alone") << none << QByteArray("0123") << int(LocalCopy::Partial);
        QTest::newRow("empty part") << none << QByteArray() << int(LocalCopy::Partial);
        QTest::newRow("part beside an older copy") << QByteArray("old") << QByteArray("0123") << int(LocalCopy::Partial);
        QTest::newRow("smaller file: an older copy") << QByteArray("old") << none << int(LocalCopy::Older);
        QTest::newRow("empty file: an older copy") << QByteArray() << none << int(LocalCopy::Older);
        QTest::newRow("same size") << QByteArray(10, 'x') << none << int(LocalCopy::Whole);
        QTest::newRow("larger") << QByteArray(20, 'x') << none << int(LocalCopy::Whole);
    }
    void localCopies()
    {
        QFETCH(QByteArray, realName);
        QFETCH(QByteArray, partial);
        QFETCH(int, copy);
        QTemporaryDir save;
        const QString target = save.filePath("f.bin");
        // The part sits in a hidden partial folder beside the target, under the same name. That
        // folder is the one `transferArguments` names with "--partial-dir".
        QCOMPARE(partialCopyPath(target), save.filePath(".brevoli-partial/f.bin"));
        if (realName != "<none>")
            QVERIFY(writeLocalFile(target, realName));
        if (partial != "<none>")
            QVERIFY(writeLocalFile(partialCopyPath(target), partial));
        // 10 is the remote size that every row is measured against.
        QCOMPARE(int(localCopyOf(target, 10)), copy);
        // Its removal leaves the file under the real name, and no empty partial folder.
        removePartialCopy(target);
        // `removePartialCopy` removes the part, and the partial folder with it once the folder is
        // empty. The file under the real name is left as it was.
        QVERIFY(!QFileInfo::exists(save.filePath(".brevoli-partial")));
        QCOMPARE(QFileInfo::exists(target), realName != "<none>");
    }

    // A folder standing where the file would be counts as `Whole`, even against a remote size of 1
    // GiB (1u << 30). Its size is not compared as a file's would be.
    void folderIsNoOlderCopy()
    {
        QTemporaryDir save;
        QVERIFY(QDir(save.path()).mkdir("d"));
        QCOMPARE(localCopyOf(save.filePath("d"), 1u << 30), LocalCopy::Whole);
        // Another part in the partial folder stays, and the folder with it.
        QVERIFY(writeLocalFile(save.filePath(".brevoli-partial/other.bin"), "o"));
        // No part exists for "f.bin", so removal must leave "other.bin" and its folder untouched.
        removePartialCopy(save.filePath("f.bin"));
        QCOMPARE(fileContents(save.filePath(".brevoli-partial/other.bin")), QByteArray("o"));
    }

    // With no direction set, the remote "[h]::m/f" comes first and the save folder "/s/" last.
    // Each refused option becomes "--no-..." after "-aXP", which turns off what "-a" and "-X"
    // switch on. A refused "D" also adds "--no-specials" and "--no-devices".
    void refusedOptionsLeftOutOfTransfers()
    {
        TransferRequest request;
        request.port = 873;
        request.hostPart = QStringLiteral("h");
        request.service = QStringLiteral("m");
        request.path = QStringLiteral("f");
        request.savePath = QStringLiteral("/s");
        request.refusedOptions = QStringList{"xattrs", "D"};
        QCOMPARE(transferArguments(request), (QStringList{"--port", "873", "--partial-dir=.brevoli-partial", "-aXP",
                                                          "--no-xattrs", "--no-D",
                                                          "--no-specials", "--no-devices", "[h]::m/f", "/s/"}));
        // Every option Brevoli adds on its own account can be left out; a refused partial folder
        // takes the partial file with it, so that none is kept under its real name.
        for (const QString& option : ownOptions()) {
            request.refusedOptions = QStringList{option};
            const QStringList arguments = transferArguments(request);
            // Refusing "partial-dir" is expected to turn off "--partial" as well. Every other
            // option is turned off under its own name.
            const QString leftOut = option == "partial-dir" ? QStringLiteral("partial") : option;
            QVERIFY2(arguments.contains("--no-" + leftOut), qPrintable(arguments.join(' ')));
            // The "--partial-dir" argument must be missing exactly when the refused option is
            // "partial" or "partial-dir", and present otherwise.
            QCOMPARE(arguments.filter("--partial-dir").isEmpty(), option.startsWith("partial"));
        }
    }
};

// `QTEST_GUILESS_MAIN` runs the suite under a `QCoreApplication`, with no GUI. The ".moc" include
// is needed because the `Q_OBJECT` class is declared in this ".cpp" file.
QTEST_GUILESS_MAIN(ToolsTest)
#include "tst_tools.moc"
