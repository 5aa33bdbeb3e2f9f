// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Input no honest peer sends and texts a user may type: listings and dig answers of odd
// shape, server texts that look like options, file and module names with characters
// that shells and rsync treat specially, and passwords, which must stay in the keychain.
#include "digoutput.h"
#include "password.h"
#include "testsupport.h"
#include "windowdriver.h"

#include <QDirIterator>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Reads, as often as it can while it lives, the command line of every process this one
// starts (and those start): what anyone on the machine can read with ps.
class ChildWatcher : public QThread
{
public:
    ChildWatcher() { start(); }
    ~ChildWatcher() override
    {
        m_stop = true;
        wait();
    }
    // Argument lists, program first, of every command line seen, each once.
    QList<QStringList> commandLines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    // Whether an rsync was seen running for this daemon address.
    bool addressed(const QString& address) const
    {
        for (const QStringList& line : commandLines())
            if (line.contains(address))
                return true;
        return false;
    }
    // Once an rsync for the address is seen, the daemon lets its held request go: the rsync
    // waits until it has been read, however briefly it would run, whatever the machine's pace.
    void releaseWhenSeen(RsyncDaemon* daemon, const QString& address, const QString& request)
    {
        QMutexLocker lock(&m_mutex);
        m_releases.append({daemon, address, request});
    }

protected:
    void run() override
    {
        while (!m_stop) {
            scan(QCoreApplication::applicationPid());
            QThread::usleep(300);
        }
    }

private:
    void scan(qint64 pid)
    {
        for (qint64 child : childProcesses(pid)) {
            QFile file(QStringLiteral("/proc/%1/cmdline").arg(child));
            if (file.open(QIODevice::ReadOnly)) {
                QStringList arguments;
                for (const QByteArray& argument : file.readAll().split('\0'))
                    arguments << QString::fromLocal8Bit(argument);
                arguments.removeLast(); // after the last terminator
                QMutexLocker lock(&m_mutex);
                if (!arguments.isEmpty() && !m_seen.contains(arguments)) {
                    m_seen << arguments;
                    for (int i = m_releases.size() - 1; i >= 0; --i) {
                        if (arguments.contains(m_releases[i].address)) {
                            m_releases[i].daemon->release(m_releases[i].request);
                            m_releases.removeAt(i);
                        }
                    }
                }
            }
            scan(child);
        }
    }
    struct Release {
        RsyncDaemon* daemon;
        QString address;
        QString request;
    };
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QList<QStringList> m_seen;
    QList<Release> m_releases;
};

// An `rsync` first on PATH that records each call's arguments, ends transfers at once
// and prints the given output for anything else (listings).
class FakeRsync
{
public:
    explicit FakeRsync(const QByteArray& listing)
        : m_path(firstOnPath(m_bin.path()))
    {
        const QString output = m_bin.filePath(QStringLiteral("listing"));
        writeLocalFile(output, listing);
        fakeRsync(m_bin, QStringLiteral("n=$(ls '%1' | wc -l)\n"
                                        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'/$(printf %06d \"$n\")\n"
                                        "case \" $* \" in *' -aXP '*) exit 0;; esac\n"
                                        "cat '%2'")
                             .arg(m_calls.path(), output)
                             .toUtf8());
    }
    QList<QStringList> calls() const
    {
        QList<QStringList> calls;
        for (const QString& name : QDir(m_calls.path()).entryList(QDir::Files, QDir::Name)) {
            QStringList arguments;
            for (const QByteArray& argument : fileContents(m_calls.filePath(name)).split('\0'))
                arguments << QString::fromUtf8(argument);
            arguments.removeLast();
            calls << arguments;
        }
        return calls;
    }
    QList<QStringList> transfers() const
    {
        QList<QStringList> found;
        for (const QStringList& call : calls())
            if (call.contains(QStringLiteral("-aXP")))
                found << call;
        return found;
    }

private:
    QTemporaryDir m_bin;
    QTemporaryDir m_calls;
    PathOverride m_path;
};

// The options Brevoli itself gives rsync and dig; anything else that starts like an
// option was made from outside input.
bool isOwnOption(const QString& argument)
{
    static const QRegularExpression own(QStringLiteral(
        "^(-[46]|-nq|-aXP|--no-specials|--no-devices|--partial-dir=\\.brevoli-partial|--port|--port=\\d+|--contimeout=\\d+|--bwlimit=\\d+[KMGTP]|-t A|-t AAAA)$"));
    return own.match(argument).hasMatch();
}

// Arguments (the program itself left out) that a program would read as an option or,
// for dig, as a server or query option, and that are not Brevoli's own.
QStringList foreignOptions(const QStringList& arguments)
{
    QStringList foreign;
    for (const QString& argument : arguments.mid(1))
        if ((argument.startsWith('-') || argument.startsWith('+') || argument.startsWith('@'))
            && !isOwnOption(argument))
            foreign << argument;
    return foreign;
}

// The runs of rsync and dig among command lines, as each program sees its arguments (the
// stand-in scripts run through sh, and run programs of their own).
QList<QStringList> rsyncAndDig(const QList<QStringList>& commandLines)
{
    QList<QStringList> runs;
    for (QStringList arguments : commandLines) {
        if (arguments.size() > 1 && QFileInfo(arguments.first()).fileName() == QLatin1String("sh"))
            arguments.removeFirst();
        const QString program = QFileInfo(arguments.first()).fileName();
        if (program == QLatin1String("rsync") || program == QLatin1String("dig"))
            runs << arguments;
    }
    return runs;
}

QByteArray listingLine(const char* permissions, const QByteArray& size, const QByteArray& name)
{
    return QByteArray(permissions) + "   " + size + " 2024/01/01 00:00:00 " + name + '\n';
}

// Every file outside a folder with its content, to see that nothing there was touched.
QMap<QString, QByteArray> filesOutside(const QString& root, const QString& spared)
{
    QMap<QString, QByteArray> files;
    for (const QString& path : treeOf(root))
        if (!path.startsWith(spared) && !QFileInfo(root + '/' + path).isDir())
            files.insert(path, fileContents(root + '/' + path));
    return files;
}

// A daemon whose module pub holds names rsync or a shell treat specially, next to the
// names a wrong reading of them would reach, and modules of such names.
struct AwkwardDaemon {
    RsyncDaemon daemon;
    static QStringList modules() { return {"pub", "ünï", "mo*d", "mo?d", "mo[d", "mo\\d"}; }
    bool start()
    {
        const QStringList files{"sp ace.txt", "ünï.txt", "-lead.txt", "a*b.txt", "a?b.txt", "a[1]b.txt",
                                "back\\slash.txt", "-dir/inner.txt", "d*ir/inner.txt",
                                // what wildcards or a lost backslash would reach instead
                                "axb.txt", "a-b.txt", "a1b.txt", "backslash.txt", "dxir/inner.txt", "dxir/other.txt"};
        for (const QString& module : modules()) {
            daemon.addModule(module);
            daemon.writeFile(module, QStringLiteral("f.txt"), "file of module " + module.toUtf8() + '\n');
        }
        for (const QString& file : files)
            daemon.writeFile(QStringLiteral("pub"), file, "content of " + file.toUtf8() + '\n');
        return daemon.start();
    }
};

} // namespace

class HostileTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // --- what a daemon or dig sends ------------------------------------------------

    // A listing of every odd shape: only rows that stay inside the save folder appear, and
    // clicking all of them touches nothing outside it.
    void hostileListing()
    {
        QByteArray listing;
        listing += listingLine("drwxr-xr-x", "4,096", ".");
        listing += listingLine("drwxr-xr-x", "4,096", "..");
        listing += listingLine("-rw-r--r--", "10", "..");
        listing += listingLine("-rw-r--r--", "10", "../outside.txt");
        listing += listingLine("-rw-r--r--", "10", "/etc/passwd");
        listing += listingLine("-rw-r--r--", "10", "a/../../outside.txt");
        listing += listingLine("lrwxrwxrwx", "10", "link -> ../outside.txt");
        listing += listingLine("drwxr-xr-x", "4,096", "sub");
        listing += listingLine("-rw-r--r--", "10", "esc\x1b[31mred");
        listing += listingLine("-rw-r--r--", "10", "bell\x07");
        listing += listingLine("-rw-r--r--", "10", "bad\xff\xfeutf8");
        listing += listingLine("-rw-r--r--", "1" + QByteArray(",000").repeated(333), "huge.bin");
        listing += listingLine("-rw-r--r--", "10", QByteArray(100000, 'x'));
        listing += listingLine("-rw-r--r--", "10", "trailing\r");
        listing += QByteArray(1 << 20, 'y') + '\n';
        listing += "-rw-r--r--\n\n   \ndrwxr-xr-x 4,096\n-rw-r--r-- 10 2024/01/01\n";
        listing += QByteArray("\0\0\0binary\x01\x02\n", 12);
        listing += "-rw-r--r--   10 2024/01/01 00:00:00 last";
        const QStringList accepted{"link", "sub", "esc\x1b[31mred", "bell\x07", QString::fromUtf8("bad\xff\xfeutf8"),
                                   "huge.bin", QString(100000, 'x'), "trailing", "last"};
        FakeRsync rsync(listing);
        QTemporaryDir sandbox;
        const QString save = sandbox.filePath(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(save));
        for (const QString& path : {"outside.txt", "etc/passwd", "save.txt"})
            QVERIFY(writeLocalFile(sandbox.filePath(path), "keep me\n"));
        const auto outside = filesOutside(sandbox.path(), QStringLiteral("save/"));
        storeSettings({{QStringLiteral("Folder/127.0.0.1/pub"), save}});
        DialogAnswerer answerer;
        Window w;
        setBrowsedModule(w, localhost(), 873, QStringLiteral("pub"));

        remoteTreeOf(w)->listModule();
        QStringList expected = accepted;
        expected.sort();
        QCOMPARE(rowNames(w), expected);
        // A folder shows the same listing one level down.
        QTreeWidgetItem* link = treeRow(w, QStringLiteral("sub/link"));
        QVERIFY(link);
        QTreeWidgetItem* sub = link->parent();
        QCOMPARE(rowNames(w, sub), expected);
        QList<QTreeWidgetItem*> all = treeRows(w) + treeRows(w, sub);
        for (QTreeWidgetItem* row : all) {
            const QString target = QDir::cleanPath(save + '/' + row->text(0));
            QVERIFY2(target.startsWith(save + '/') && !target.mid(save.size() + 1).contains('/'),
                     qPrintable(row->text(0).left(80)));
        }
        for (QTreeWidgetItem* row : all)
            QVERIFY(clickRow(w, row, true));
        QVERIFY(waitIdle(w));

        QCOMPARE(rsync.transfers().size(), all.size());
        for (const QStringList& transfer : rsync.transfers()) {
            QCOMPARE(transfer.last(), save + '/');
            const QString source = transfer.at(transfer.size() - 2);
            QVERIFY(source.startsWith(QStringLiteral("[127.0.0.1]::pub/")));
            QVERIFY(!source.split('/').contains(QStringLiteral("..")));
            QCOMPARE(foreignOptions(transfer), QStringList());
        }
        QCOMPARE(filesOutside(sandbox.path(), QStringLiteral("save/")), outside);
        QVERIFY(answerer.seen().isEmpty());
    }

    void hostileDigAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<uint>("version");
        const QByteArray before = ";; ANSWER SECTION:\n";
        const QByteArray after = "\n\n;; Query time: 1 msec\n";
        QTest::newRow("record without data") << before + "files.example.\t300\tIN\tA" + after << 0u;
        QTest::newRow("data like an option") << before + "files.example.\t300\tIN\tA\t-e" + after << 4u;
        QTest::newRow("unknown type") << before + "files.example.\t300\tIN\tTXT\t\"v=spf1\"" + after << 0u;
        QTest::newRow("thousand-digit time to live")
            << before + "files.example.\t1" + QByteArray(999, '0') + "\tIN\tAAAA\t2001:db8::1" + after << 6u;
        QTest::newRow("invalid UTF-8") << before + "files.\xff\xfe.\t300\tIN\tA\t192.0.2.1" + after << 4u;
        QTest::newRow("very long line") << before + QByteArray(1 << 20, 'x') + after << 0u;
        QTest::newRow("sections reversed") << ";; Query time: 1 msec\n" + before + "f.\t300\tIN\tA\t192.0.2.1\n" << 0u;
        QByteArray noise;
        for (int i = 0; i < 65536; ++i)
            noise += char((i * 37 + 11) % 256);
        QTest::newRow("binary noise") << noise << 0u;
        QTest::newRow("nothing at all") << QByteArray() << 0u;
    }
    void hostileDigAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(uint, version);
        FixtureDig dig(answer);
        DialogAnswerer answerer;
        Window w;
        QCOMPARE(w.validateServer(QStringLiteral("files.example")), version);
        QCOMPARE(dig.calls(), (QList<QStringList>{{"dig", "files.example", "A", "files.example", "AAAA"}}));
        QVERIFY(answerer.seen().isEmpty());
    }

    // The module list comes from /usr/bin/rsync, which no test can replace: its lines are
    // checked where they are read.
    void hostileModuleLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("isRow");
        QTest::newRow("very long") << QByteArray(1 << 20, 'm') + "\t" + QByteArray(1 << 20, 'c') + '\n' << true;
        QTest::newRow("no fields") << QByteArray("\t\t\t\n") << false;
        // Names padded to 15 bytes, as the daemon prints them.
        QTest::newRow("invalid UTF-8") << QByteArray("mod\xff\xfe          \tcomment\xc3\n") << true;
        QTest::newRow("path as name") << QByteArray("../..          \tclimb\n") << true;
        QTest::newRow("control characters") << QByteArray("m\x1b[2J\x07         \tc\r\x08\n") << true;
        // Read as lines from rsync are: cut at the NUL.
        QTest::newRow("NUL inside") << QByteArray("m\0x\tc\n", 7) << false;
    }
    void hostileModuleLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, isRow);
        QString row;
        QCOMPARE(moduleRowFromLine(QString::fromUtf8(line), &row), isRow);
        if (isRow) {
            // Two lines: the name, then a tab and the comment.
            QCOMPARE(row.count('\n'), 1);
            QVERIFY(!moduleNameFromRow(row).trimmed().isEmpty());
            QVERIFY(row.section('\n', 1).startsWith('\t'));
        }
    }

    // --- what the user types -------------------------------------------------------

    void typedServerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("-e x") << "-e x";
        QTest::newRow("--rsh=x") << "--rsh=x";
        QTest::newRow("+short") << "+short";
        QTest::newRow("@ first") << "@127.0.0.1";
        QTest::newRow("blanks before an option") << "  -e x";
        QTest::newRow("inner blanks") << "127.0.0.1 -e x";
        QTest::newRow("user@server") << "carol@127.0.0.1";
        QTest::newRow("@ alone") << "@";
        QTest::newRow("empty") << "";
        QTest::newRow("10,000 characters") << QString(10000, 'a');
    }
    // The text goes into the server box, the connect button is pressed, a module is
    // browsed and its file clicked, as far as each step gets.
    void typedServerText()
    {
        QFETCH(QString, text);
        FakeRsync rsync(listingLine("-rw-r--r--", "10", "f.txt"));
        FixtureDig dig(digOutput(QStringLiteral("x"), {digRecord(QStringLiteral("x"), "A", "127.0.0.1")}).toUtf8());
        QTemporaryDir save;
        storeSettings({{QStringLiteral("Folder/") + text + QStringLiteral("/pub"), save.path()}});
        DialogAnswerer answerer;
        for (int i = 0; i < 10; ++i)
            answerer.clickButton(QMessageBox::Ok);
        Window w;
        TraceCapture trace;
        ChildWatcher watcher;

        formOf(w).khistorycombobox->setEditText(text);
        QTest::mouseClick(formOf(w).connectButton, Qt::LeftButton);
        QVERIFY(!w.typingPending());
        changeBrowsed(w, [&](Place& place) { place.module = QStringLiteral("pub"); });
        remoteTreeOf(w)->listModule();
        if (formOf(w).treeWidget->topLevelItemCount() > 0) {
            QVERIFY(clickRow(w, formOf(w).treeWidget->topLevelItem(0)));
            QVERIFY(waitIdle(w));
            QCOMPARE(rsync.transfers().size(), 1);
        }

        for (const QStringList& call : dig.calls()) {
            QCOMPARE(call.size(), 5);
            QCOMPARE(call.at(1), text.trimmed());
            QCOMPARE(call.at(3), text.trimmed());
            QCOMPARE(foreignOptions(call), QStringList());
        }
        for (const QStringList& call : rsync.calls() + rsyncAndDig(watcher.commandLines()))
            QVERIFY2(foreignOptions(call).isEmpty(), qPrintable(call.join(' ').left(200)));
        // The module list's rsync is traced as one line: its address comes last.
        static const QRegularExpression listing(
            QStringLiteral("/usr/bin/rsync (-[46] )?--contimeout=20 --port=\\d+ (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        for (const QString& line : trace.lines().filter(QStringLiteral("/usr/bin/rsync"))) {
            const QRegularExpressionMatch match = listing.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line.left(200)));
            QCOMPARE(foreignOptions({QString(), match.captured(2)}), QStringList());
        }
        // Only the module list's failure and the refusal of an invalid address are said.
        for (const QString& dialog : answerer.seen())
            QVERIFY2(dialog.contains(QLatin1String("Rsync error:")) || dialog.contains(QLatin1String("not valid")),
                     qPrintable(dialog.left(200)));
    }

    // --- names ---------------------------------------------------------------------

    void awkwardNames_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("folder");
        for (const char* path : {"sp ace.txt", "ünï.txt", "-lead.txt", "a*b.txt", "a?b.txt", "a[1]b.txt",
                                 "back\\slash.txt", "-dir/inner.txt", "d*ir/inner.txt"})
            QTest::newRow(path) << "pub" << QString::fromUtf8(path) << false;
        QTest::newRow("folder -dir") << "pub" << "-dir" << true;
        QTest::newRow("folder d*ir") << "pub" << "d*ir" << true;
        for (const QString& module : AwkwardDaemon::modules().mid(1))
            QTest::newRow(qPrintable("module " + module)) << module << "f.txt" << false;
    }
    // Listed as they are, queued under their names, and the very item arrives under its
    // own name: no other file a pattern or an option could reach.
    void awkwardNames()
    {
        QFETCH(QString, module);
        QFETCH(QString, path);
        QFETCH(bool, folder);
        AwkwardDaemon remote;
        QVERIFY(remote.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(remote.daemon.port(), save.path(), AwkwardDaemon::modules()));
        DialogAnswerer answerer;
        Window w;
        QVERIFY(chooseModule(w, module));
        const QString source = remote.daemon.modulePath(module);
        QTreeWidgetItem* row = treeRow(w, path);
        QVERIFY(row);
        // The folder on the way lists exactly what it holds.
        const QString folderOnTheWay = path.section('/', 0, -2);
        if (!folderOnTheWay.isEmpty()) {
            QStringList held = QDir(source + '/' + folderOnTheWay).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            held.sort();
            QCOMPARE(rowNames(w, row->parent()), held);
        }

        QVERIFY(clickRow(w, row, folder));
        QCOMPARE(queueTexts(w), QStringList{queueEntry(path, module, remote.daemon.port())});
        QVERIFY(waitIdle(w));
        const QString name = path.section('/', -1);
        QStringList arrived{name};
        if (folder)
            for (const QString& inner : QDir(source + '/' + path).entryList(QDir::Files))
                arrived << name + '/' + inner;
        arrived.sort();
        QCOMPARE(treeOf(save.path()), arrived);
        const QString remoteFolder = folderOnTheWay.isEmpty() ? source : source + '/' + folderOnTheWay;
        for (const QString& file : arrived)
            if (QFileInfo(save.filePath(file)).isFile())
                QCOMPARE(fileContents(save.filePath(file)), fileContents(remoteFolder + '/' + file));
        QVERIFY(answerer.seen().isEmpty());
    }

    // --- secrets -------------------------------------------------------------------

    // The password of a listing and of a transfer reaches rsync through its environment
    // only: never its command line, the trace or the settings; the keychain keeps it.
    void passwordStaysInKeychain()
    {
        RsyncDaemon daemon;
        daemon.addStandardModules();
        daemon.writeSizedFile(QStringLiteral("priv"), QStringLiteral("vault.bin"), 2 << 20);
        // The listing and the transfer with the login wait until their rsync has been seen.
        const QString listing = QStringLiteral("[carol@127.0.0.1]::priv/");
        const QString transfer = QStringLiteral("[carol@127.0.0.1]::priv/vault.bin");
        daemon.hold(QStringLiteral("priv/"));
        daemon.hold(QStringLiteral("priv/vault.bin"));
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {QStringLiteral("priv")}));
        const QString password = QStringLiteral("secret");
        // The module holds a file named after the password; only other mentions count.
        const auto mentions = [&](QString text) { return text.remove(QStringLiteral("secret.txt")).contains(password); };
        DialogAnswerer answerer;
        Window w;
        TraceCapture trace;
        ChildWatcher watcher;
        watcher.releaseWhenSeen(&daemon, listing, QStringLiteral("priv/"));
        watcher.releaseWhenSeen(&daemon, transfer, QStringLiteral("priv/vault.bin"));
        answerer.enterText(QStringLiteral("carol"));
        answerer.enterText(password);
        QVERIFY(chooseModule(w, QStringLiteral("priv")));
        QCOMPARE(rowNames(w), (QStringList{"secret.txt", "vault.bin"}));
        // The first attempt goes without the user, is refused, and is retried with the one
        // user the settings know.
        answerer.clickButton(QMessageBox::Yes);
        QVERIFY(clickRow(w, treeRow(w, QStringLiteral("vault.bin"))));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileDigest(save.filePath("vault.bin")), fileDigest(daemon.modulePath("priv") + "/vault.bin"));
        QVERIFY(answerer.unexpected().isEmpty());

        QVERIFY(watcher.addressed(listing));
        QVERIFY(watcher.addressed(transfer));
        for (const QStringList& line : watcher.commandLines())
            QVERIFY2(!mentions(line.join(' ')), qPrintable(line.join(' ')));
        QVERIFY(trace.contains(QStringLiteral("[carol@127.0.0.1]::priv/vault.bin")));
        for (const QString& line : trace.lines())
            QVERIFY2(!mentions(line), qPrintable(line));
        w.saveSettings();
        QDirIterator config(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
        int files = 0;
        while (config.hasNext()) {
            const QString file = config.next();
            QVERIFY2(!mentions(QString::fromUtf8(fileContents(file))), qPrintable(file));
            ++files;
        }
        QVERIFY(files > 0);
        bool found = false;
        QCOMPARE(getPassword(keychainKey(QStringLiteral("carol"), localhost(), QStringLiteral("priv")), &found),
                 password);
        QVERIFY(found);
    }
};

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
