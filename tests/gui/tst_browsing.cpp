// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetypes.h"
#include "listingitem.h"
#include "mainwindow.h"
#include "password.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QDirIterator>
#include <KTreeWidgetSearchLine>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QtTest>

#include <memory>
#include <optional>
#include <unistd.h>

using namespace testsupport;
using namespace windowdriver;
using WindowPtr = std::unique_ptr<MainWindow>;

// Matched by substring against the recorded dialog texts, to count user and password prompts.
static const QString userPrompt = "Select the user you want to connect with or enter a new one";
static const QString passwordPrompt = "Enter password";

// A size as written with a decimal comma, shown with the decimal mark of the tests' locale.
static QString decimal(QString size)
{
    // The expectations are written with a comma. Replacing it with the current locale's decimal
    // point turns "3,14 MB " into "3.14 MB " under an English locale, so the same expectation
    // holds in any test locale.
    return size.replace(',', QLocale().decimalPoint());
}

// A window started after a run that used the daemon: it lists the daemon's modules.
static WindowPtr windowOn(const RsyncDaemon& daemon)
{
    // The port is the daemon's own, which differs between tests. It is stored as a string before
    // the window is constructed.
    storeSettings({{"connexion/lastServer", localhost()}, {"connexion/lastPort", QString::number(daemon.port())}});
    return std::make_unique<MainWindow>();
}

// A fresh window (a later run) that shows one module, without a module list first.
static WindowPtr showModule(const QString& server, uint port, const QString& module)
{
    auto w = std::make_unique<MainWindow>();
    // The place must be set before listModule(), which lists whatever module the window is
    // browsing.
    setBrowsedModule(*w, server, port, module);
    remoteTreeOf(*w)->listModule();
    return w;
}

// The rows of one module shown by a run of its own.
static int rowsInARun(const QString& server, uint port, const QString& module)
{
    // The window is a temporary, destroyed at the end of this statement after its rows are
    // counted. clearQuitRequest() then runs as cleanup() does, so one test can make several runs
    // in a row.
    const int count = formOf(*showModule(server, port, module)).treeWidget->topLevelItemCount();
    clearQuitRequest();
    return count;
}

// Differences between the rows under parent and the folder the daemon serves; empty when none.
static QString differencesFromFolder(MainWindow& w, QTreeWidgetItem* parent, const QString& folder)
{
    QStringList problems;
    // Hidden and system entries are included and "." and ".." are excluded, matching a listing
    // that shows dot files such as ".hidden".
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Counts are compared first; rows that are missing or wrong are still named one by one below.
    if (entries.size() != treeRows(w, parent).size())
        problems << QString("%1 rows for %2 entries").arg(treeRows(w, parent).size()).arg(entries.size());
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        QTreeWidgetItem* item = rowNamed(w, name, parent);
        if (!item) {
            problems << "no row " + name;
            continue;
        }
        // Columns are 0 name, 1 type, 2 shown size, 3 date and 4 byte count. Folders must read
        // "Dir", and files the type getFileType() gives for the name.
        const QString type = entry.isDir() ? QString("Dir") : getFileType(name);
        if (item->text(1) != type)
            problems << name + " type " + item->text(1);
        // Only the date part of the modification time is compared, in the locale's short format.
        if (item->text(3) != QLocale().toString(entry.lastModified().date(), QLocale::ShortFormat))
            problems << name + " date " + item->text(3);
        if (item->text(4) != QString::number(entry.size()))
            problems << name + " bytes " + item->text(4);
        // Here the shown size only has to be non-empty and end with a space, as "15 B " does. Its
        // exact text is checked in other tests.
        if (item->text(2).isEmpty() || !item->text(2).endsWith(' '))
            problems << name + " size " + item->text(2);
    }
    return problems.join("; ");
}

// Listings of one remote path (the traced command line ends with the address).
static int listings(const TraceCapture& trace, const QString& path)
{
    int count = 0;
    for (const QString& line : trace.lines())
        count += line.endsWith("]::" + path) ? 1 : 0;
    return count;
}

// Counts trace lines containing text anywhere, unlike listings(), which matches only the end of a
// line.
static int linesContaining(const TraceCapture& trace, const QString& text)
{
    int count = 0;
    for (const QString& line : trace.lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// Counts the recorded dialogs whose text contains the given text; each dialog counts at most once.
static int seenContaining(const DialogAnswerer& answerer, const QString& text)
{
    int count = 0;
    for (const QString& dialog : answerer.seen())
        count += dialog.contains(text) ? 1 : 0;
    return count;
}

// Queues two text answers in order: the first answers the user prompt, the second the password
// prompt, as passwordModule() checks.
static void answerLogin(DialogAnswerer& answerer, const QString& user, const QString& password)
{
    answerer.enterText(user);
    answerer.enterText(password);
}

static bool isGreen(QTreeWidgetItem* item)
{
    // A row counts as green only with a solid green brush in column 0. A null item is not green,
    // so a missing row fails an isGreen check instead of crashing.
    return item && item->foreground(0).style() == Qt::SolidPattern && item->foreground(0).color() == Qt::green;
}

// Watches the session bus for keychain entries being written.
class KeychainWrites
{
public:
    // Runs dbus-monitor on the session bus, filtered to method calls named CreateItem. Its
    // standard output is collected into m_output by output().
    KeychainWrites()
    {
        m_monitor.start("dbus-monitor", {"--session", "type='method_call',member='CreateItem'"});
    }
    ~KeychainWrites()
    {
        // The monitor is stopped and waited for, up to five seconds, so its process does not
        // outlive the test.
        m_monitor.terminate();
        m_monitor.waitForFinished(5000);
    }
    // The monitor has joined the bus once it was told its own name.
    bool ready()
    {
        // Each poll calls output(), so waiting also keeps collecting what the monitor prints.
        return waitUntil([this] { return output().contains("member=NameLost"); });
    }
    // Writes under the key seen so far; an entry written last and seen closes the count.
    int count(const QString& key)
    {
        // A write under this key is made after the writes being counted. Once the monitor shows
        // it, the writes issued before it have had their chance to appear.
        const QString fence = "fence-of-the-monitor";
        // The count of earlier fences is taken first, so a second call waits for a new fence and
        // not for one seen before. For example, with 0 fences seen, setPassword() makes a write
        // and the wait ends when the count reaches 1.
        const int fences = output().count(quoted(fence));
        setPassword(fence, "-");
        if (!waitUntil([&] { return output().count(quoted(fence)) > fences; }))
            return -1;
        return output().count(quoted(key));
    }

private:
    // dbus-monitor prints a string argument as string "text", so matching the quoted form avoids
    // counting the key where it only appears inside another value.
    static QString quoted(const QString& text) { return "string \"" + text + '"'; }
    QString output()
    {
        // readAllStandardOutput() returns only bytes not yet read, so the text is accumulated.
        // Every count is over all output since the monitor started.
        m_output += QString::fromUtf8(m_monitor.readAllStandardOutput());
        return m_output;
    }
    QProcess m_monitor;
    QString m_output;
};

// Drives the main window against local rsync daemons and checks the listed rows, their order, the
// filter hint, logins and refusals, keychain entries and saved folders.
class BrowsingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }

    void init() { clearSettings(); }

    void cleanup() { clearQuitRequest(); }

    // Listing rows keep their texts and collation keys themselves: they must sort as plain
    // tree items do (locale-aware on the shown name, here in French, where accents and case
    // do not order names by code point), both ways, and again after a name is changed.
    void listingRowsSortLikeTreeItems()
    {
        const QLocale saved;
        // Collation follows the default locale, so French is set before any item is added or
        // sorted.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The names mix case, accents, punctuation, digits, a leading dot and an inner blank,
        // where locale collation and code-point order disagree.
        const QStringList names{"b", "a", "B", "\u00e9t\u00e9", "ete", "Z", "_x", "10", "9", "\u00c9b\u00e8ne",
                                "eBay", "a-b", "ab", "a.b", ".hidden", "\u00c4pfel", "z", "A", "a b"};
        QTreeWidget plain, listed;
        for (QTreeWidget* tree : {&plain, &listed})
            tree->setColumnCount(ListingItem::ColumnCount);
        for (const QString& name : names) {
            plain.addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
            // The two false flags make each row a file with no local copy. The other texts only
            // fill the remaining columns.
            listed.addTopLevelItem(new ListingItem({name, "text", "1 B ", "2026/12/16", "1"}, false, false));
        }
        const auto order = [](const QTreeWidget& tree) {
            QStringList shown;
            for (int row = 0; row < tree.topLevelItemCount(); ++row)
                shown << tree.topLevelItem(row)->text(0);
            return shown;
        };
        for (Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            plain.sortByColumn(0, direction);
            listed.sortByColumn(0, direction);
            QCOMPARE(order(listed), order(plain));
        }
        // The loop ended on a descending sort, so listed is now in descending locale order. The
        // reversed code-point sort is descending by code point, and the two orders must differ for
        // the test to show locale collation.
        QStringList byCodePoint = names;
        byCodePoint.sort();
        std::reverse(byCodePoint.begin(), byCodePoint.end());
        QVERIFY(order(listed) != byCodePoint);

        // Renaming "ab" to "éb" after the first sorts checks that the sort key follows setText()
        // and is not the one kept from construction.
        plain.findItems("ab", Qt::MatchExactly).first()->setText(0, "\u00e9b");
        listed.findItems("ab", Qt::MatchExactly).first()->setText(0, "\u00e9b");
        plain.sortByColumn(0, Qt::AscendingOrder);
        listed.sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(order(listed), order(plain));
        QLocale::setDefault(saved);
    }

    // A row shows what addTreeItem gave it, and marks folders and local copies.
    void listingRowRoles()
    {
        // Texts come in column order: name, type, shown size, date and bytes. The first flag marks
        // a folder and the second a local copy, as the checks below bear out.
        ListingItem file({"a.txt", "text", "1,50 KB ", "2026/12/16", "1536"}, false, true);
        ListingItem folder({"docs", "Dir", "4,09 KB ", "2026/12/15", "4096"}, true, false);
        QCOMPARE(file.text(0), QString("a.txt"));
        QCOMPARE(file.text(1), QString("text"));
        QCOMPARE(file.text(2), QString("1,50 KB "));
        QCOMPARE(file.text(3), QString("2026/12/16"));
        QCOMPARE(file.text(4), QString("1536"));
        QCOMPARE(file.textAlignment(2), int(Qt::AlignRight));
        // The name column keeps the default alignment 0; only the size column is right-aligned.
        QCOMPARE(file.textAlignment(0), 0);
        QCOMPARE(file.foreground(0), QBrush(Qt::green, Qt::SolidPattern));
        QCOMPARE(folder.foreground(0), QBrush());
        QVERIFY(file.icon(0).isNull());
        // A folder has an icon only when the icon theme provides "folder", so this check passes
        // with or without one installed.
        QCOMPARE(folder.icon(0).isNull(), !QIcon::hasThemeIcon("folder"));
        QVERIFY(folder.icon(1).isNull());
    }

    void anonymousRootAndFolders()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        // The trace starts after the window is built, so only the listings made by choosing the
        // module are counted.
        TraceCapture trace;
        QVERIFY(chooseModule(*w, "pub"));

        const QString differences = differencesFromFolder(*w, nullptr, daemon.modulePath("pub"));
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        // The expected rows are sorted by name with the dot file first; ".hidden" is listed like
        // any other entry.
        QCOMPARE(rowNames(*w), QStringList({".hidden", "a", "images", "readme.txt"}));
        QCOMPARE(rowNamed(*w, "readme.txt")->text(2), QString("15 B "));
        QCOMPARE(rowNamed(*w, "readme.txt")->textAlignment(2), int(Qt::AlignRight));
        // Column 4 holds the raw byte count. It is read by the code and the tests but stays hidden
        // from the user.
        QVERIFY(formOf(*w).treeWidget->isColumnHidden(4));
        QVERIFY(!remoteTreeOf(*w)->listingAgain());
        // The root was listed exactly once, as the anonymous user.
        QCOMPARE(linesContaining(trace, "[anonymous@127.0.0.1]::pub/"), 1);

        QTreeWidgetItem* a = rowNamed(*w, "a");
        QVERIFY(clickRow(*w, a));
        QVERIFY(a->isExpanded());
        QCOMPARE(rowNames(*w, a), QStringList({"b"}));
        QTreeWidgetItem* b = rowNamed(*w, "b", a);
        QVERIFY(clickRow(*w, b));
        const QString nested = differencesFromFolder(*w, b, daemon.modulePath("pub") + "/a/b");
        QVERIFY2(nested.isEmpty(), qPrintable(nested));
        // 3.14 MB appears with two decimals, in the locale's decimal mark.
        QCOMPARE(rowNamed(*w, "big.iso", b)->text(2), decimal("3,14 MB "));
        QCOMPARE(listings(trace, "pub/a/"), 1);
        QCOMPARE(listings(trace, "pub/a/b/"), 1);

        // An expanded folder runs nothing; a collapsed one that has its rows is not listed again.
        QVERIFY(clickRow(*w, a));
        // Collapsing directly keeps the children, so the next click only expands the folder and
        // lists nothing, leaving the "pub/a/" listing count at one.
        a->setExpanded(false);
        QVERIFY(clickRow(*w, a));
        QVERIFY(a->isExpanded());
        QCOMPARE(listings(trace, "pub/a/"), 1);
        QCOMPARE(rowNames(*w, a), QStringList({"b"}));
        QVERIFY(answerer.seen().isEmpty());
    }

    void anonymousLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("loggedUser");
        // With no settings the window logs in as "anonymous". The module accepts only the pairs
        // anonymous/publicuse and guest/guest-pass, so the default password must be the first
        // pair's.
        QTest::newRow("defaults") << QString() << QString() << "anonymous";
        QTest::newRow("changed in the settings") << "guest" << "guest-pass" << "guest";
    }

    // The module takes only these logins, so a listing shows both halves arrived.
    void anonymousLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, loggedUser);
        RsyncDaemon daemon;
        daemon.addMembersModule("anon", "Members only", {{"anonymous", "publicuse"}, {"guest", "guest-pass"}});
        daemon.writeFile("anon", "welcome.txt", "hi\n");
        QVERIFY(daemon.start());
        // Only the second row stores a user and password under anonymous/.
        if (!user.isEmpty()) {
            QSettings settings;
            settings.setValue("anonymous/user", user);
            settings.setValue("anonymous/password", password);
        }
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QVERIFY(chooseModule(*w, "anon"));
        QCOMPARE(rowNames(*w), QStringList({"welcome.txt"}));
        QVERIFY(answerer.seen().isEmpty());
        // The daemon's log names the user that connected, which shows which login the window sent.
        QVERIFY2(daemon.logText().contains("rsync on anon/ from " + loggedUser + "@localhost"),
                 qPrintable(daemon.logText()));
    }

    void namesAndSizesAsTheDaemonHasThem()
    {
        RsyncDaemon daemon;
        const QString module = daemon.addModule("odd");
        // Double blanks, leading and trailing blanks, and a " -> " inside a name must all survive
        // parsing of the listing lines.
        for (const QString& name : {"two  blanks.txt", " lead", "trail ", "x -> y.txt"})
            daemon.writeFile("odd", name, "abc");
        // The link points at a file with a relative target, so it must be listed as a row that is
        // not a folder.
        QCOMPARE(::symlink("two  blanks.txt", QFile::encodeName(module + "/link").constData()), 0);
        const QList<QPair<QString, qint64>> sized{
            {"s512", 512}, {"s4096", 4096}, {"s1234567", 1234567}, {"s12345678901", Q_INT64_C(12345678901)}};
        for (const auto& file : sized) {
            // Sparse: only the length matters to a listing.
            QFile sparse(daemon.writeFile("odd", file.first, QByteArray()));
            // resize() only sets the length, so even the 12 GB file costs no disk space.
            QVERIFY(sparse.resize(file.second));
        }
        QVERIFY(daemon.start());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QVERIFY(chooseModule(*w, "odd"));

        QCOMPARE(rowNames(*w), QStringList({" lead", "link", "s1234567", "s12345678901", "s4096", "s512",
                                            "trail ", "two  blanks.txt", "x -> y.txt"}));
        QVERIFY(rowNamed(*w, "link")->text(1) != "Dir");
        // Sizes are shown in units of 1000, with digits cut rather than rounded. For example, 4096
        // gives "4,09 KB", 1234567 gives "1,23 MB" and 12345678901 gives "12,34 GB", where
        // rounding would give 4,10 and 12,35. Sizes below 1000 stay in bytes, and the hidden
        // column keeps the exact count.
        const QList<QStringList> sizes{{"s512", "512 B ", "512"},
                                       {"s4096", decimal("4,09 KB "), "4096"},
                                       {"s1234567", decimal("1,23 MB "), "1234567"},
                                       {"s12345678901", decimal("12,34 GB "), "12345678901"},
                                       {"two  blanks.txt", "3 B ", "3"}};
        for (const QStringList& size : sizes) {
            QCOMPARE(rowNamed(*w, size[0])->text(2), size[1]);
            QCOMPARE(rowNamed(*w, size[0])->text(4), size[2]);
        }
        QVERIFY(answerer.seen().isEmpty());
    }

    void greenRowsForLocalCopies()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        QTemporaryDir save;
        // Copies of the listed size: in the save folder, in a folder named like the root, in a
        // folder named like a/b.
        QVERIFY(writeLocalFile(save.filePath("readme.txt"), QByteArray(15, 'x')));
        QVERIFY(writeLocalFile(save.filePath("pub/.hidden"), QByteArray(9, 'x')));
        QVERIFY(writeLocalFile(save.filePath("b/c.txt"), QByteArray(7, 'x')));
        QVERIFY(writeLocalFile(save.filePath("b/big.iso"), QByteArray(1000, 'x'))); // a partial file is no copy
        QVERIFY(writeLocalFile(save.filePath("a"), QByteArray(4096, 'x')));        // nor a file for a folder
        QVERIFY(QFile::link(save.filePath("gone"), save.filePath("images")));      // nor a link to nothing
        // The save folder is stored under Folder/<server>/<module>, with the server written as the
        // address the window uses.
        QSettings().setValue("Folder/127.0.0.1/pub", save.path());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QVERIFY(chooseModule(*w, "pub"));
        QCOMPARE(browsedSaveFolder(*w), save.path());

        QVERIFY(isGreen(rowNamed(*w, "readme.txt")));
        QVERIFY(isGreen(rowNamed(*w, ".hidden")));
        QVERIFY(!isGreen(rowNamed(*w, "images")));
        QTreeWidgetItem* a = rowNamed(*w, "a");
        QVERIFY(!isGreen(a));
        QVERIFY(clickRow(*w, a));
        QTreeWidgetItem* b = rowNamed(*w, "b", a);
        QVERIFY(isGreen(b)); // the save folder has a folder b
        QVERIFY(clickRow(*w, b));
        QVERIFY(isGreen(rowNamed(*w, "c.txt", b)));
        QVERIFY(!isGreen(rowNamed(*w, "big.iso", b)));
        QVERIFY(answerer.seen().isEmpty());
    }

    // A folder whose listing failed stays closed, and the next click lists it.
    void failedFolderListingListedAgain()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QVERIFY(chooseModule(*w, "pub"));
        QTreeWidgetItem* a = rowNamed(*w, "a");
        // The daemon stops after the root has been listed, so only the folder's listing fails. The
        // queued Ok answers the error box it raises.
        daemon.stop();
        answerer.clickButton(QMessageBox::Ok);

        QVERIFY(clickRow(*w, a));
        QCOMPARE(answerer.seen().size(), 1);
        // The error box text starts with the window title "Brevoli", followed by the rsync error.
        QVERIFY(answerer.seen().first().startsWith("Brevoli\nRsync error:"));
        QVERIFY(!a->isExpanded());
        QCOMPARE(a->childCount(), 0);

        // After the restart the same click lists the folder, and no new dialog appears, so the
        // count stays at 1.
        QVERIFY(daemon.restart());
        QVERIFY(clickRow(*w, a));
        QVERIFY(a->isExpanded());
        QCOMPARE(rowNames(*w, a), QStringList({"b"}));
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void rowsInTheChosenOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        // Column -1 keeps the tree's starting sort, so the test reads the actual sort column from
        // the header.
        QTest::newRow("by name, as at start") << -1 << int(Qt::AscendingOrder);
        QTest::newRow("by type, descending") << 1 << int(Qt::DescendingOrder);
    }

    // The root and an opened folder come in the tree's sort order, which stays the user's.
    void rowsInTheChosenOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        RsyncDaemon daemon;
        daemon.addModule("pub");
        for (const char* name : {"zeta.txt", "Alpha.png", "mid.tar.gz", "beta.txt", "a/z.txt", "a/c.png", "a/b.iso"})
            daemon.writeFile("pub", name, "x\n");
        QVERIFY(daemon.start());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QTreeWidget* tree = formOf(*w).treeWidget;
        if (column >= 0)
            tree->sortByColumn(column, Qt::SortOrder(order));
        const int sortColumn = tree->header()->sortIndicatorSection();
        QVERIFY(chooseModule(*w, "pub"));
        QTreeWidgetItem* a = rowNamed(*w, "a");
        QVERIFY(clickRow(*w, a));
        // Lets any queued sorting run before the order is read.
        QCoreApplication::processEvents();

        for (QTreeWidgetItem* parent : {static_cast<QTreeWidgetItem*>(nullptr), a}) {
            const QList<QTreeWidgetItem*> shown = treeRows(*w, parent);
            // The root holds five rows (zeta.txt, Alpha.png, mid.tar.gz, beta.txt and folder a),
            // and a holds three.
            QCOMPARE(shown.size(), parent ? 3 : 5);
            for (int i = 1; i < shown.size(); ++i) {
                const QString before = shown[i - 1]->text(sortColumn);
                const QString after = shown[i]->text(sortColumn);
                // Ties are allowed, since several rows can share a type text.
                const int comparison = before.localeAwareCompare(after);
                QVERIFY2(order == Qt::AscendingOrder ? comparison <= 0 : comparison >= 0,
                         qPrintable(before + " before " + after));
            }
        }
        QVERIFY(tree->isSortingEnabled());
        QCOMPARE(tree->header()->sortIndicatorSection(), sortColumn);
        QCOMPARE(int(tree->header()->sortIndicatorOrder()), order);
        QVERIFY(answerer.seen().isEmpty());
    }

    // By size and by date the rows sort by value, not by the text a locale shows: in
    // American English, "1/2/26" comes after "12/31/25", and 999 B after 4.09 KB.
    void rowsSortBySizeAndDateValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // By size: tiny 10 B, small 999 B, mid 4096 B, big 1500000 B.
        const QStringList bySize{"tiny", "small", "mid", "big"};
        // By date: small 2025-12-31, mid 2026-01-02, big 2026-02-20, tiny 2026-11-05.
        const QStringList byDate{"small", "mid", "big", "tiny"};
        auto reversed = [](QStringList names) {
            std::reverse(names.begin(), names.end());
            return names;
        };
        QTest::newRow("size, ascending") << int(ListingItem::Size) << int(Qt::AscendingOrder) << bySize;
        QTest::newRow("size, descending") << int(ListingItem::Size) << int(Qt::DescendingOrder) << reversed(bySize);
        QTest::newRow("date, ascending") << int(ListingItem::Date) << int(Qt::AscendingOrder) << byDate;
        QTest::newRow("date, descending") << int(ListingItem::Date) << int(Qt::DescendingOrder) << reversed(byDate);
    }
    void rowsSortBySizeAndDateValue()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, names);
        RsyncDaemon daemon;
        daemon.addModule("pub");
        const struct {
            const char* name;
            qint64 size;
            QDate date;
        } files[] = {{"tiny", 10, QDate(2026, 11, 5)},
                     {"small", 999, QDate(2025, 12, 31)},
                     {"mid", 4096, QDate(2026, 1, 2)},
                     {"big", 1500000, QDate(2026, 2, 20)}};
        for (const auto& entry : files) {
            QFile file(daemon.writeSizedFile("pub", entry.name, entry.size));
            // The file is opened so that setFileTime() can set its modification time.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(entry.date, QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        QVERIFY(daemon.start());
        const QLocale saved;
        // The American locale is active only while the window lists the module. It is restored
        // before sorting, so the row texts keep the American form and the order has to come from
        // the stored values.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DialogAnswerer answerer;
        WindowPtr w = showModule(localhost(), daemon.port(), "pub");
        QLocale::setDefault(saved);
        // Checks the date text really is the American short form, so that the sort below is tested
        // against such texts.
        QCOMPARE(rowNamed(*w, "mid") ? rowNamed(*w, "mid")->text(ListingItem::Date) : QString(), QString("1/2/26"));
        formOf(*w).treeWidget->sortByColumn(column, Qt::SortOrder(order));
        QStringList shown;
        for (QTreeWidgetItem* row : treeRows(*w))
            shown << row->text(ListingItem::Name);
        QCOMPARE(shown, names);
        QVERIFY(answerer.seen().isEmpty());
    }

    // The filter only sees the folders opened so far: when it hides every row, a line under
    // the tree says so, and goes once a name matches again.
    void filterSaysWhatItSearches()
    {
        RsyncDaemon daemon;
        // The checks below show the module's root holds docs and top.txt, with inner.txt inside
        // docs, which stays closed at first.
        QVERIFY(startWithClosedFolder(daemon));
        DialogAnswerer answerer;
        WindowPtr w = showModule(localhost(), daemon.port(), "pub");
        QLabel* hint = formOf(*w).filterHint;
        KTreeWidgetSearchLine* filter = formOf(*w).ktreewidgetsearchline;
        QVERIFY(hint->isHidden());
        const auto filterFor = [&](const QString& text) {
            filter->setText(text);
            // updateSearch() applies the filter at once, and processing events lets the hint react
            // before it is checked.
            filter->updateSearch(text);
            QCoreApplication::processEvents();
        };

        filterFor("inner");
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(),
                 QString::fromUtf8("No name in the opened folders matches “inner”. Open a folder to search in it."));
        // docs is hidden because its children have not been listed yet, so nothing under it can
        // match.
        QVERIFY(rowNamed(*w, "docs")->isHidden());

        filterFor("");
        QVERIFY(hint->isHidden());
        QVERIFY(clickRow(*w, rowNamed(*w, "docs")));
        QCOMPARE(rowNames(*w, rowNamed(*w, "docs")), QStringList{"inner.txt"});
        filterFor("inner");
        QVERIFY(hint->isHidden());
        QVERIFY(!rowNamed(*w, "docs")->isHidden());
        // Once docs is open, its matching child keeps it shown, while top.txt does not match and
        // is hidden.
        QVERIFY(rowNamed(*w, "top.txt")->isHidden());

        // Rows listed while a filter is on count too: the module listed again holds no match
        // until its folder is opened.
        remoteTreeOf(*w)->listModule();
        QTRY_VERIFY(!hint->isHidden());
        QVERIFY(answerer.seen().isEmpty());
    }

    void nothingRunWithoutServerOrPort_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<uint>("port");
        QTest::addColumn<bool>("daemonPort");
        // Ports 0 and 65536 lie outside 1 to 65535. The "no server" row uses the daemon's valid
        // port, with an empty server.
        QTest::newRow("port 0") << localhost() << 0u << false;
        QTest::newRow("port 65536") << localhost() << 65536u << false;
        QTest::newRow("no server") << QString() << 0u << true;
    }

    void nothingRunWithoutServerOrPort()
    {
        QFETCH(QString, server);
        QFETCH(uint, port);
        QFETCH(bool, daemonPort);
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        if (daemonPort)
            port = daemon.port();
        DialogAnswerer answerer;
        MainWindow w;
        // A row placed before the listing shows that the tree is cleared even when nothing is run.
        new QTreeWidgetItem(formOf(w).treeWidget, {"stale row"});
        TraceCapture trace;
        setBrowsedModule(w, server, port, "pub");
        remoteTreeOf(w)->listModule();
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        // No rsync address was traced, and no line containing "Digging" was either.
        QCOMPARE(linesContaining(trace, "]::"), 0);
        QCOMPARE(linesContaining(trace, "Digging"), 0);
        QVERIFY(!daemon.logText().contains("rsync on"));
        // No busy cursor is left set after the early return.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(answerer.seen().isEmpty());
    }

    void passwordModule()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        // Both answers are queued before choosing, because the prompts open during chooseModule().
        answerLogin(answerer, "carol", "secret");
        TraceCapture trace;
        QVERIFY(chooseModule(*w, "priv"));

        QCOMPARE(rowNames(*w), QStringList({"secret.txt"}));
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.seen().at(0).contains(userPrompt));
        QVERIFY(answerer.seen().at(1).contains(passwordPrompt));
        // The anonymous attempt comes first and is refused; then carol's login is listed once.
        QCOMPARE(linesContaining(trace, "[anonymous@127.0.0.1]::priv/"), 1);
        QCOMPARE(linesContaining(trace, "[carol@127.0.0.1]::priv/"), 1);
        // The settings keep only a flag that carol has a password here. The password itself is in
        // the keychain, under keychainKey(user, server, module).
        QCOMPARE(QSettings().value("Passwords/127.0.0.1/priv/carol").toBool(), true);
        bool found = false;
        QCOMPARE(getPassword(keychainKey("carol", localhost(), "priv"), &found), QString("secret"));
        QVERIFY(found);
        QVERIFY(!remoteTreeOf(*w)->listingAgain());

        // Chosen again, as often as the user likes: anonymous first, then the one known user
        // without a dialog. A listing that worked ends the count of refusals.
        for (int again = 1; again <= 3; ++again) {
            trace.clear();
            QVERIFY(chooseModule(*w, "priv"));
            QCOMPARE(rowNames(*w), QStringList({"secret.txt"}));
            QCOMPARE(answerer.seen().size(), 2);
            QCOMPARE(linesContaining(trace, "[anonymous@127.0.0.1]::priv/"), 1);
            QCOMPARE(linesContaining(trace, "[carol@127.0.0.1]::priv/"), 1);
            QVERIFY(answerer.unexpected().isEmpty());
            QCOMPARE(remoteTreeOf(*w)->refusedLogins, 0u);
        }
    }

    // Only the daemon's own refusal line means a refused login: names and a motd that say
    // "auth failed" are listed like anything else.
    void authFailedInNamesIsNoRefusal()
    {
        RsyncDaemon daemon;
        daemon.addModule("open", "Open files");
        // Names and a motd containing "auth failed" and "@ERROR:" must not be taken for the
        // daemon's refusal.
        daemon.writeFile("open", "auth failed.txt", "x\n");
        daemon.writeFile("open", "@ERROR: auth failed on module open", "y\n");
        writeLocalFile(daemon.root() + "/motd", "Note: auth failed on module open was fixed\n");
        QVERIFY(daemon.start());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        QVERIFY(chooseModule(*w, "open"));

        QCOMPARE(rowNames(*w), QStringList({"@ERROR: auth failed on module open", "auth failed.txt"}));
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(remoteTreeOf(*w)->refusedLogins, 0u);
        // Nor does the motd make a module the daemon does not have present.
        QVERIFY(!w->testServerPresence("nosuch"));
        QVERIFY(w->testServerPresence("open"));
    }

    void refusedLogins_data()
    {
        QTest::addColumn<uint>("earlierFailures");
        QTest::addColumn<int>("prompts");
        // prompts is 3 minus earlierFailures: a fresh counter allows three prompts, one earlier
        // failure two, and two earlier failures one.
        QTest::newRow("fresh counter") << 0u << 3;
        QTest::newRow("one earlier failure") << 1u << 2;
        QTest::newRow("two earlier failures") << 2u << 1;
    }

    // The failure counter is shared by all listings and not reset by a success.
    void refusedLogins()
    {
        QFETCH(uint, earlierFailures);
        QFETCH(int, prompts);
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        // The counter is set directly, to act as the refusals of earlier listings.
        remoteTreeOf(*w)->refusedLogins = earlierFailures;
        for (int i = 0; i < prompts; ++i)
            answerLogin(answerer, "carol", "wrong");
        // Answers the single "Authentication failed" box that ends the attempts.
        answerer.clickButton(QMessageBox::Ok);
        TraceCapture trace;
        QVERIFY(chooseModule(*w, "priv"));

        QCOMPARE(seenContaining(answerer, userPrompt), prompts);
        QCOMPARE(seenContaining(answerer, passwordPrompt), prompts);
        QVERIFY(answerer.seen().last().contains("Authentication failed"));
        QCOMPARE(seenContaining(answerer, "Authentication failed"), 1);
        QVERIFY(answerer.unexpected().isEmpty());
        // Each prompt leads to one listing of priv/, and there are no further listings after
        // giving up.
        QCOMPARE(listings(trace, "priv/"), prompts);
        QVERIFY(!remoteTreeOf(*w)->listingAgain());
        // After giving up, the counter is back at 0, no rows are shown and no Passwords entry is
        // stored.
        QCOMPARE(remoteTreeOf(*w)->refusedLogins, 0u);
        QCOMPARE(formOf(*w).treeWidget->topLevelItemCount(), 0);
        QSettings settings;
        settings.beginGroup("Passwords");
        QVERIFY(settings.allKeys().isEmpty());
    }

    void knownUserPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("legacy");      // entry under the bare user name
        QTest::addColumn<QString>("entryServer"); // server and module of the scoped entry
        QTest::addColumn<QString>("entryModule");
        QTest::addColumn<QString>("expected");
        // The expected value is the password getUserPassword() should find: empty when there is no
        // entry, or when the only entry belongs to another server or module.
        QTest::newRow("no entry") << "nokey" << "" << "" << "" << "";
        QTest::newRow("scoped entry") << "scoped" << "" << "files.example" << "vault" << "scoped-pw";
        QTest::newRow("entry of an earlier version") << "legacy" << "legacy-pw" << "" << "" << "legacy-pw";
        QTest::newRow("scoped entry first") << "both" << "legacy-pw" << "files.example" << "vault" << "scoped-pw";
        QTest::newRow("entry of another server") << "roamer" << "" << "other.example" << "vault" << "";
        QTest::newRow("entry of another module") << "wanderer" << "" << "files.example" << "annex" << "";
    }

    void knownUserPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, legacy);
        QFETCH(QString, entryServer);
        QFETCH(QString, entryModule);
        QFETCH(QString, expected);
        // An entry stored under the bare user name.
        if (!legacy.isEmpty())
            setPassword(user, legacy);
        if (!entryServer.isEmpty())
            setPassword(keychainKey(user, entryServer, entryModule), "scoped-pw");
        // The flag marks this user as having a password for files.example/vault, so
        // getUserPassword() picks the user without a dialog.
        QSettings().setValue("Passwords/files.example/vault/" + user, true);
        DialogAnswerer answerer;
        MainWindow w;
        Connexion login;
        login.place.server = "files.example";
        login.place.module = "vault";
        // The left-over value must be replaced, even by an empty password when no entry is found.
        login.password = "left over";
        TraceCapture trace;
        QVERIFY(w.getUserPassword(&login));
        QCOMPARE(login.place.user, user);
        QCOMPARE(login.password, expected);
        if (expected.isEmpty())
            QVERIFY(trace.contains("KeyHandler~Error reading decrypt Pass. Error: "));
        QVERIFY(answerer.seen().isEmpty());
    }

    void passwordNeverLeaves()
    {
        // A distinctive password, so a substring search finds any copy of it.
        const QString password = "Vault-Pass-7731";
        RsyncDaemon daemon;
        daemon.addMembersModule("vault", "Members only", {{"dave", password}});
        daemon.writeFile("vault", "inner/deep.txt", "deep\n");
        QVERIFY(daemon.start());
        // Every listing goes through this stand-in, which records its arguments for the real client.
        QTemporaryDir bin;
        const QString log = bin.filePath("argv.log");
        // The script appends each argument on its own line, then the process's NUL-separated /proc
        // cmdline with the NULs turned into newlines, and finally runs the real rsync with the
        // same arguments. firstOnPath and PathOverride put it first on PATH.
        PathOverride path(firstOnPath(fakeRsync(bin, QString("for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                                                             "tr '\\0' '\\n' < /proc/$$/cmdline >> '%1'\n"
                                                             "exec '%2' \"$@\"")
                                                         .arg(log, QStandardPaths::findExecutable("rsync"))
                                                         .toUtf8())));

        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        answerLogin(answerer, "dave", password);
        TraceCapture trace;
        QVERIFY(chooseModule(*w, "vault"));
        QVERIFY(clickRow(*w, rowNamed(*w, "inner")));
        QCOMPARE(rowNames(*w, rowNamed(*w, "inner")), QStringList({"deep.txt"}));
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(getPassword(keychainKey("dave", localhost(), "vault")), password);

        QFile argv(log);
        QVERIFY(argv.open(QIODevice::ReadOnly));
        const QString arguments = QString::fromUtf8(argv.readAll());
        // The log holds the folder listing's address, so the script did see the listings it is
        // checked for.
        QVERIFY(arguments.contains("[dave@127.0.0.1]::vault/inner/"));
        QVERIFY(!arguments.contains(password));
        // The trace is not empty, so the absence check below cannot pass merely for want of lines.
        QVERIFY(!trace.lines().isEmpty());
        QCOMPARE(linesContaining(trace, password), 0);
        // sync() writes the settings to disk before every file under XDG_CONFIG_HOME, hidden ones
        // included, is searched for the password.
        QSettings().sync();
        QVERIFY(QFile::exists(QSettings().fileName()));
        QDirIterator config(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
        while (config.hasNext()) {
            QFile file(config.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
        }
    }

    void oneKeychainWritePerListing()
    {
        RsyncDaemon daemon;
        daemon.addMembersModule("crowd", "Members only", {{"gina", "gina-pw"}});
        // Thirty files give a listing many rows, while one keychain write is expected for the
        // whole listing.
        for (int i = 0; i < 30; ++i)
            daemon.writeFile("crowd", QString("file%1.txt").arg(i), "x");
        QVERIFY(daemon.start());
        KeychainWrites writes;
        // The monitor must have joined the bus before the window runs, or the write could go
        // unseen.
        QVERIFY(writes.ready());
        const QString key = keychainKey("gina", localhost(), "crowd");

        DialogAnswerer answerer;
        WindowPtr w = windowOn(daemon);
        answerLogin(answerer, "gina", "gina-pw");
        QVERIFY(chooseModule(*w, "crowd"));
        QCOMPARE(formOf(*w).treeWidget->topLevelItemCount(), 30);
        QCOMPARE(writes.count(key), 1);
        QCOMPARE(QSettings().value("Passwords/127.0.0.1/crowd/gina").toBool(), true);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void sameUserElsewhere_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("secondDaemon");
        QTest::addColumn<QString>("module");
        // "another module" uses the first daemon at 127.0.0.1. "another server" reaches the second
        // daemon by the name "localhost", which gives a different key text than the address.
        QTest::newRow("another module") << localhost() << false << "annex";
        QTest::newRow("another server") << "localhost" << true << "share";
    }

    // Both places know a user "hal", with different passwords.
    void sameUserElsewhere()
    {
        QFETCH(QString, server);
        QFETCH(bool, secondDaemon);
        QFETCH(QString, module);
        RsyncDaemon first;
        first.addMembersModule("share", "Members only", {{"hal", "alpha-1"}});
        first.addMembersModule("annex", "Members only", {{"hal", "bravo-2"}});
        RsyncDaemon second;
        second.addMembersModule("share", "Members only", {{"hal", "bravo-2"}});
        for (RsyncDaemon* daemon : {&first, &second}) {
            daemon->writeFile("share", "one.txt", "1\n");
            daemon->writeFile("annex", "two.txt", "2\n");
            QVERIFY(daemon->start());
        }
        const uint port = secondDaemon ? second.port() : first.port();
        // The canned dig output resolves localhost to 127.0.0.1.
        FixtureDig dig(";; ANSWER SECTION:\nlocalhost.\t\t300\tIN\tA\t127.0.0.1\n\n;; Query time: 0 msec\n");

        DialogAnswerer answerer;
        // Two logins are queued; the two first runs use them in order.
        answerLogin(answerer, "hal", "alpha-1");
        answerLogin(answerer, "hal", "bravo-2");
        QCOMPARE(rowsInARun(localhost(), first.port(), "share"), 1);
        QCOMPARE(rowsInARun(server, port, module), 1);
        // Both queued answers were used, one per place.
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(getPassword(keychainKey("hal", localhost(), "share")), QString("alpha-1"));
        QCOMPARE(getPassword(keychainKey("hal", server, module)), QString("bravo-2"));

        // Later runs: each place gets its own password, with no dialog.
        const int dialogs = answerer.seen().size();
        QCOMPARE(rowsInARun(localhost(), first.port(), "share"), 1);
        QCOMPARE(rowsInARun(server, port, module), 1);
        QCOMPARE(answerer.seen().size(), dialogs);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void userNamesHoldingKeySeparators_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("otherUser");   // a user of another server, whose key the
        QTest::addColumn<QString>("otherServer"); // plain "user@server/module" made the same
        QTest::newRow("at sign") << "a@b" << "a" << "b@" + localhost();
    }

    // Such a user is found again at the next run, with its own password.
    void userNamesHoldingKeySeparators()
    {
        QFETCH(QString, user);
        QFETCH(QString, otherUser);
        QFETCH(QString, otherServer);
        RsyncDaemon daemon;
        daemon.addMembersModule("vault", "Members only", {{user, "own-pass"}});
        daemon.writeFile("vault", "inside.txt", "in\n");
        QVERIFY(daemon.start());
        DialogAnswerer answerer;
        answerLogin(answerer, user, "own-pass");
        QCOMPARE(rowsInARun(localhost(), daemon.port(), "vault"), 1);
        QCOMPARE(answerer.pending(), 0);
        // The other server's entry is written after the first run. The second run must still find
        // own-pass and open no new dialog, so the count stays at 2.
        setPassword(keychainKey(otherUser, otherServer, "vault"), "other-pass");

        QCOMPARE(rowsInARun(localhost(), daemon.port(), "vault"), 1);
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void saveFolderNeedsAModule()
    {
        DialogAnswerer answerer;
        MainWindow w;
        answerer.clickButton(QMessageBox::Ok);
        // chosen starts true, so a false result shows the slot actually returned.
        bool chosen = true;
        // invokeMethod with a direct connection calls the slot at once, and Q_RETURN_ARG receives
        // its bool result.
        QVERIFY(QMetaObject::invokeMethod(&w, "on_DefaultSaveFolder_triggered", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, chosen)));
        QVERIFY(!chosen);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen().first().contains("Since the save path is linked to service, you need to select a "
                                                 "service before you can select a folder"));
        QVERIFY(browsedSaveFolder(w).isEmpty());
    }

    void saveFolderPerServerAndModule()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        DialogAnswerer answerer;
        {
            MainWindow w;
            const auto choose = [&](const QString& server, const QString& module) {
                // Port 873 is fixed, and no listing is made here.
                setBrowsedModule(w, server, 873, module);
                bool chosen = false;
                QMetaObject::invokeMethod(&w, "on_DefaultSaveFolder_triggered", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, chosen));
                return chosen;
            };
            answerer.chooseFolder(first.path());
            QVERIFY(choose(localhost(), "pub"));
            QCOMPARE(browsedSaveFolder(w), first.path());
            answerer.chooseFolder(second.path());
            QVERIFY(choose("localhost", "pub"));
            QCOMPARE(browsedSaveFolder(w), second.path());
            // A cancelled choice returns false and keeps the folder chosen before it.
            answerer.cancel();
            QVERIFY(!choose(localhost(), "pub"));
            QCOMPARE(browsedSaveFolder(w), second.path());
        }
        clearQuitRequest();
        QCOMPARE(seenContaining(answerer, "Choose folder where to save file"), 3);
        QVERIFY(answerer.unexpected().isEmpty());
        QSettings settings;
        QCOMPARE(settings.value("Folder/127.0.0.1/pub").toString(), first.path());
        QCOMPARE(settings.value("Folder/localhost/pub").toString(), second.path());

        // A later run takes the folder back when the module is chosen (port 0: nothing is listed).
        WindowPtr w = showModule(localhost(), 0, "pub");
        QCOMPARE(browsedSaveFolder(*w), first.path());
        // Each change of place, followed by listModule(), loads the folder stored for the new
        // place.
        changeBrowsed(*w, [&](Place& place) { place.server = "localhost"; });
        remoteTreeOf(*w)->listModule();
        QCOMPARE(browsedSaveFolder(*w), second.path());
        // A module with no stored folder keeps the folder already shown.
        changeBrowsed(*w, [&](Place& place) { place.module = "elsewhere"; });
        remoteTreeOf(*w)->listModule();
        QCOMPARE(browsedSaveFolder(*w), second.path());
    }
};

// Builds the application object and runs each private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(BrowsingTest)
#include "tst_browsing.moc"
