// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coresupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace testsupport {

// Each default-constructed QSettings below (clearSettings, storeSettings) finds its store from
// these two names, and storedSetting builds the file path "<config>/Brevoli/Brevoli.conf" from
// them, so call this before any of those.
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));
}

// ------------------------------------------------------------------ environment

EnvOverride::EnvOverride(const char* name, const QByteArray& value)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    // The old value and whether the variable existed at all are read in the initializers, before
    // this overwrite; m_had tells an absent variable from an empty one, since qgetenv gives an
    // empty array for both.
    qputenv(name, value);
}

EnvOverride::~EnvOverride()
{
    // An absent variable is unset again rather than set to an empty value.
    if (m_had)
        qputenv(m_name.constData(), m_saved);
    else
        qunsetenv(m_name.constData());
}

// The path is handed on in the local 8-bit encoding, the form the environment holds.
PathOverride::PathOverride(const QString& path)
    : EnvOverride("PATH", path.toLocal8Bit())
{
}

void clearSettings()
{
    QSettings settings;
    // sync writes the emptied store to disk at once, so that a QSettings made later, or
    // storedSetting reading the file, sees it empty.
    settings.clear();
    settings.sync();
}

bool call(QObject* object, const char* member, QGenericArgument a1, QGenericArgument a2, QGenericArgument a3)
{
    // DirectConnection runs the member before this returns; the result is false when no member of
    // that name and those argument types exists.
    return QMetaObject::invokeMethod(object, member, Qt::DirectConnection, a1, a2, a3);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before any wait, so one that already holds returns true at once.
    // The timeout is checked only between rounds, so a call may overrun it by one round of up to
    // 20 ms of events plus the 5 ms sleep.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// ------------------------------------------------------------------ RsyncDaemon

RsyncDaemon::RsyncDaemon()
{
    // The same text, without its newline, is what motd() returns.
    writeLocalFile(m_dir.filePath(QStringLiteral("motd")), "Welcome to test daemon\n");
}

RsyncDaemon::~RsyncDaemon()
{
    // Runs before the members are destroyed, so the daemon and its connections end while m_dir,
    // destroyed last, still holds their files.
    stop();
}

QString RsyncDaemon::modulePath(const QString& module) const
{
    return m_dir.filePath(QStringLiteral("modules/") + module);
}

Place RsyncDaemon::place(const QString& module, const QString& path) const
{
    Place place;
    place.server = m_address.toString();
    place.port = m_port;
    place.ipversion = 4;
    place.module = module;
    place.path = path;
    return place;
}

QString RsyncDaemon::addModule(const QString& name, const QString& comment, const QStringList& options)
{
    const QString path = modulePath(name);
    QDir().mkpath(path);
    // The section is only kept in m_sections; it reaches rsyncd.conf when start() or
    // removeModule() writes the configuration. Each section starts with "[name]\n", which
    // removeModule relies on, and the extra options come after the fixture's own lines.
    QString section = QStringLiteral("[%1]\n    path = %2\n    read only = yes\n").arg(name, path);
    if (!comment.isEmpty())
        section += QStringLiteral("    comment = %1\n").arg(comment);
    for (const QString& option : options)
        section += QStringLiteral("    ") + option + '\n';
    m_sections << section;
    return path;
}

void RsyncDaemon::removeModule(const QString& name)
{
    // Matching the whole header line keeps "pub" from also removing a module such as "pubx". The
    // module's folder stays on disk.
    const QString head = '[' + name + QStringLiteral("]\n");
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const QString& section) { return section.startsWith(head); }),
                     m_sections.end());
    // Written at once, unlike addModule, so a running daemon sees the change on its next
    // connection.
    writeLocalFile(m_dir.filePath(QStringLiteral("rsyncd.conf")), configText().toUtf8());
}

void RsyncDaemon::addStandardModules()
{
    addModule(QStringLiteral("pub"), QStringLiteral("Public mirror"));
    writeFile(QStringLiteral("pub"), QStringLiteral("readme.txt"), "hello from pub\n");
    writeFile(QStringLiteral("pub"), QStringLiteral("a/b/c.txt"), "nested\n");
    // 3 * 1024 * 1024 = 3145728 bytes, exactly 48 blocks of writeSizedFile's 64 KiB.
    writeSizedFile(QStringLiteral("pub"), QStringLiteral("a/b/big.iso"), 3 * 1024 * 1024);
    writeFile(QStringLiteral("pub"), QStringLiteral("images/photo.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    writeFile(QStringLiteral("pub"), QStringLiteral(".hidden"), "dot file\n");
    addMembersModule(QStringLiteral("priv"), QStringLiteral("Private stuff"), {{"carol", "secret"}});
    writeFile(QStringLiteral("priv"), QStringLiteral("secret.txt"), "for carol only\n");
    addModule(QStringLiteral("ghost"), QString(), {QStringLiteral("list = no")});
    writeFile(QStringLiteral("ghost"), QStringLiteral("ghost.txt"), "boo\n");
}

bool RsyncDaemon::startStandard()
{
    addStandardModules();
    return start();
}

QString RsyncDaemon::addMembersModule(const QString& name, const QString& comment,
                                      const QMap<QString, QString>& members, const QStringList& options)
{
    // One "user:password" line per member, in the map's sorted key order, in a file beside the
    // modules rather than inside one.
    const QString secrets = m_dir.filePath(name + QStringLiteral(".secrets"));
    QByteArray lines;
    for (auto member = members.cbegin(); member != members.cend(); ++member)
        lines += (member.key() + ':' + member.value() + '\n').toUtf8();
    writeLocalFile(secrets, lines);
    // Owner read and write only: rsync's strict modes, on by default, reject a secrets file that
    // others can read.
    QFile::setPermissions(secrets, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return addModule(name, comment,
                     QStringList{QStringLiteral("auth users = ") + QStringList(members.keys()).join(QStringLiteral(", ")),
                                 QStringLiteral("secrets file = ") + secrets}
                         + options);
}

QString RsyncDaemon::writeFile(const QString& module, const QString& relativePath, const QByteArray& content)
{
    // writeLocalFile makes any folders of relativePath; the path is returned even when the write
    // failed.
    const QString path = modulePath(module) + '/' + relativePath;
    writeLocalFile(path, content);
    return path;
}

QString RsyncDaemon::writeSizedFile(const QString& module, const QString& relativePath, qint64 size)
{
    QByteArray block(64 * 1024, '\0');
    // Each byte is (i * 7 + 13) % 251, e.g. 13, 20, 27 for i = 0, 1, 2, and 7 for i = 35.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 7 + 13) % 251);
    // Writing an empty file first makes the folders; size 0 leaves it empty.
    const QString path = writeFile(module, relativePath, QByteArray());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), qMin<qint64>(block.size(), size - written));
    return path;
}

QString RsyncDaemon::configText() const
{
    // The daemon runs as the test's own user, unprivileged, and chroot would need root, hence "use
    // chroot = no" and the current uid and gid.
    QString text =
        QStringLiteral("use chroot = no\nuid = %1\ngid = %2\nmotd file = %3\nlog file = %4\nlock file = %5\n")
            .arg(getuid())
            .arg(getgid())
            .arg(m_dir.filePath(QStringLiteral("motd")), m_dir.filePath(QStringLiteral("rsyncd.log")),
                 m_dir.filePath(QStringLiteral("rsyncd.lock")));
    // Only one pre-transfer script is configured, and hold.sh wins once anything is held, which is
    // why hold() and refuse() do not combine.
    const QString preTransfer = !m_held.isEmpty() ? QStringLiteral("hold.sh") : QStringLiteral("refuse.sh");
    if (!m_held.isEmpty() || !m_refused.isEmpty())
        text += QStringLiteral("pre-xfer exec = sh %1\n").arg(m_dir.filePath(preTransfer));
    for (const QString& option : m_globals)
        text += option + '\n';
    // The globals come after the fixture's lines; a blank line separates the global section from
    // the module sections.
    return text + '\n' + m_sections.join('\n');
}

void RsyncDaemon::hold(const QString& request)
{
    // The daemon runs this before each transfer. A held request waits; the wait is bounded,
    // so that a test that fails before it releases leaves nothing running for long.
    const QString held = m_dir.filePath(QStringLiteral("held"));
    // grep -qxF matches the request as a whole fixed line. The loop polls every 0.05 s for at most
    // 3000 rounds, about 150 s, and the script ends with the successful echo, so a released or
    // timed-out request goes ahead.
    writeLocalFile(m_dir.filePath(QStringLiteral("hold.sh")),
                   QStringLiteral("echo \"$RSYNC_REQUEST\" >>'%1.asked'\n"
                                  "n=0\n"
                                  "while grep -qxF -e \"$RSYNC_REQUEST\" '%1' && [ $n -lt 3000 ]; do\n"
                                  "    sleep 0.05; n=$((n + 1))\n"
                                  "done\n"
                                  "echo \"$RSYNC_REQUEST\" >>'%1.passed'\n")
                       .arg(held)
                       .toUtf8());
    m_held << request;
    writeHeld();
}

void RsyncDaemon::refuse(const QString& request)
{
    // The whole refused list is written again each time; the script's negated grep exits non-zero,
    // and so refuses, only for a request listed there.
    m_refused << request;
    const QString refused = m_dir.filePath(QStringLiteral("refused"));
    writeLocalFile(m_dir.filePath(QStringLiteral("refuse.sh")),
                   QStringLiteral("! grep -qxF -e \"$RSYNC_REQUEST\" '%1'\n").arg(refused).toUtf8());
    writeLocalFile(refused, (m_refused.join('\n') + '\n').toUtf8());
}

void RsyncDaemon::release(const QString& request)
{
    // removeAll drops every copy of the request; the waiting script notices within its next 50 ms
    // poll.
    m_held.removeAll(request);
    writeHeld();
}

void RsyncDaemon::writeHeld() const
{
    QString lines;
    for (const QString& request : m_held)
        lines += request + '\n';
    // With nothing held the file is empty, and grep in hold.sh then matches no request.
    writeLocalFile(m_dir.filePath(QStringLiteral("held")), lines.toUtf8());
}

bool RsyncDaemon::held(const QString& request) const
{
    const auto lines = [this](const char* log) {
        QFile file(m_dir.filePath(QStringLiteral("held")) + log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n');
    };
    // A request is held while it has been asked more often than it has passed: asked twice and
    // passed once gives true. A missing log reads as no lines, so a request never asked gives
    // false.
    return lines(".asked").count(request) > lines(".passed").count(request);
}

void RsyncDaemon::freeze()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A connection that receives has a child of its own, the receiver: it freezes too.
    QList<qint64> pending = childProcesses(m_process.processId());
    while (!pending.isEmpty()) {
        const qint64 process = pending.takeFirst();
        if (::kill(pid_t(process), SIGSTOP) == 0)
            m_frozen << process;
        pending += childProcesses(process);
    }
}

void RsyncDaemon::thaw()
{
    for (qint64 child : m_frozen)
        ::kill(pid_t(child), SIGCONT);
    // Cleared so that a later thaw() or stop() does not signal process ids that may have been
    // reused.
    m_frozen.clear();
}

bool RsyncDaemon::start()
{
    // Written before the attempts, so that every attempt reads the same configuration.
    writeLocalFile(m_dir.filePath(QStringLiteral("rsyncd.conf")), configText().toUtf8());
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A port found free may be taken before rsync binds it, so each attempt picks a new one;
        // five failures give false.
        m_port = closedPort();
        if (launch())
            return true;
    }
    return false;
}

bool RsyncDaemon::restart()
{
    // Reuses m_port and rsyncd.conf as last written; the configuration is not written again here.
    stop();
    return launch();
}

bool RsyncDaemon::launch()
{
    // The launcher's arguments come first, so command.first() is the launcher's program when one
    // is set, otherwise rsync. --no-detach keeps the daemon as this QProcess's child, so stop()
    // can end it.
    const QStringList command = m_launcher
        + QStringList{QStringLiteral("rsync"), QStringLiteral("--daemon"), QStringLiteral("--no-detach"),
                      QStringLiteral("--config=") + m_dir.filePath(QStringLiteral("rsyncd.conf")),
                      QStringLiteral("--address=") + m_address.toString(),
                      QStringLiteral("--port=") + QString::number(m_port)};
    m_process.start(command.first(), command.mid(1));
    if (!m_process.waitForStarted(5000))
        return false;
    // Ready once a TCP connection succeeds: at most 100 tries of up to 100 ms each plus a 20 ms
    // pause, about 12 s, ending early if rsync exits (e.g. the port is in use).
    for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
        QTcpSocket socket;
        socket.connectToHost(m_address, m_port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(20);
    }
    // Stopping clears the process so that start's next attempt begins from NotRunning.
    stop();
    return false;
}

QList<qint64> childProcesses(qint64 pid)
{
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    // Each thread keeps its own children file, so all threads are read. A pid that no longer
    // exists has no task folder and gives an empty list.
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + '/' + task + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& child : file.readAll().split(' '))
                if (child.trimmed().toLongLong() > 0)
                    children << child.trimmed().toLongLong();
    }
    return children;
}

bool processRunning(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The state follows the command name, which is in parentheses and may hold any of them.
    const QByteArray stat = file.readAll();
    // For "123 (a) b) S 1" the last ')' is the one before " S", so the state is read two
    // characters after it: "S". Z (zombie) and X (dead) count as not running.
    const int nameEnd = stat.lastIndexOf(')');
    return nameEnd >= 0 && stat.mid(nameEnd + 2, 1) != "Z" && stat.mid(nameEnd + 2, 1) != "X";
}

void RsyncDaemon::stop()
{
    // A stopped process leaves SIGTERM pending until it is continued, so the connections are
    // thawed before they are signalled.
    thaw();
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A stopped daemon serves no one: the connections it forked end with it.
    for (qint64 child : childProcesses(m_process.processId()))
        ::kill(pid_t(child), SIGTERM);
    // SIGTERM first; SIGKILL only if the daemon has not ended within 5 s.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

int RsyncDaemon::connections() const
{
    // Counts direct children only; the receivers that freeze() also reaches are grandchildren and
    // are not counted.
    return m_process.state() == QProcess::NotRunning ? 0 : childProcesses(m_process.processId()).size();
}

QString RsyncDaemon::logText() const
{
    QFile file(m_dir.filePath(QStringLiteral("rsyncd.log")));
    // An empty string when the daemon has not written a log yet.
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// ------------------------------------------------------------------ TraceCapture

static QMutex traceMutex;
// Shared by every TraceCapture and written from whichever thread logs, hence traceMutex.
static QStringList capturedLines;
static QtMessageHandler previousHandler = nullptr;

static void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&traceMutex);
        // Only the message text is kept, not its type or context; the lock is released before the
        // previous handler runs.
        capturedLines << message;
    }
    if (qEnvironmentVariableIsSet("BREVOLI_TEST_VERBOSE") && previousHandler)
        previousHandler(type, context, message);
}

TraceCapture::TraceCapture()
{
    clear();
    // clear() first, so that a new capture starts empty even though the lines are static.
    previousHandler = qInstallMessageHandler(captureMessage);
}

TraceCapture::~TraceCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList TraceCapture::lines() const
{
    QMutexLocker lock(&traceMutex);
    // A copy is returned under the lock, so callers iterate without holding it.
    return capturedLines;
}

bool TraceCapture::contains(const QString& text) const
{
    for (const QString& line : lines())
        if (line.contains(text))
            return true;
    return false;
}

void TraceCapture::clear()
{
    QMutexLocker lock(&traceMutex);
    capturedLines.clear();
}

// ------------------------------------------------------------------ environment

FixtureDig::FixtureDig()
    : m_log("DIG_LOG", m_dir.filePath(QStringLiteral("log")).toLocal8Bit())
{
}

FixtureDig::FixtureDig(const QByteArray& answer)
    : FixtureDig()
{
    // setAnswer creates the answer file in m_dir and points DIG_ANSWER at it.
    setAnswer(answer);
}

void FixtureDig::setAnswer(const QByteArray& answer)
{
    const QString path = m_dir.filePath(QStringLiteral("answer"));
    writeLocalFile(path, answer);
    // Resetting first restores DIG_ANSWER to its value from before the fixture, so the new
    // override saves that value and restores it in turn.
    m_answer.reset();
    m_answer.emplace("DIG_ANSWER", path.toLocal8Bit());
}

void FixtureDig::clearAnswer()
{
    m_answer.reset();
}

QList<QStringList> FixtureDig::calls() const
{
    QFile log(m_dir.filePath(QStringLiteral("log")));
    log.open(QIODevice::ReadOnly);
    QList<QStringList> calls;
    // Records end with "--\n" and hold one argument per line: "-t\nA\nhost\n--\n" gives {"dig",
    // "-t", "A", "host"}. A missing log gives no calls.
    for (const QString& call : QString::fromUtf8(log.readAll()).split(QStringLiteral("--\n"), Qt::SkipEmptyParts))
        calls << QStringList{QStringLiteral("dig")} + call.split('\n', Qt::SkipEmptyParts);
    return calls;
}

void FixtureDig::clearCalls()
{
    // Removing the log empties calls() until the fixture dig writes again.
    QFile::remove(m_dir.filePath(QStringLiteral("log")));
}

QString firstOnPath(const QString& folder)
{
    // E.g. "/tmp/f" with PATH "/usr/bin" gives "/tmp/f:/usr/bin".
    return folder + ':' + qEnvironmentVariable("PATH");
}

QString fakeRsync(const QTemporaryDir& folder, const QByteArray& body, bool executable)
{
    const QString script = folder.filePath(QStringLiteral("rsync"));
    writeLocalFile(script, "#!/bin/sh\n" + body + '\n');
    // Without the execute bit the script is present but cannot run.
    if (executable)
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    // The folder is returned so it can go to firstOnPath or PathOverride.
    return folder.path();
}

// ------------------------------------------------------------------ files, ports

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

bool writeLocalFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // WriteOnly truncates an existing file; false when it cannot be opened or the write is short.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

quint16 closedPort()
{
    QTcpServer listener;
    // Port 0 lets the system pick a free port; the listener closes when it is destroyed, so the
    // port is only likely to be free. A failed listen gives port 0.
    listener.listen(QHostAddress::LocalHost, 0);
    return listener.serverPort();
}

// ---------------------------------------------------------------- stored settings

void storeSettings(const QVariantMap& values)
{
    QSettings settings;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    // sync puts the values on disk, where storedSetting reads them.
    settings.sync();
}

QVariant storedSetting(const QString& key)
{
    // No QSettings of the application's own file is made here: destroying one writes
    // what the others hold.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/'
        + QCoreApplication::organizationName() + '/' + QCoreApplication::applicationName()
        + QStringLiteral(".conf");
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("stored.conf"));
    // The copy fails when the file does not exist, and value() then gives an invalid QVariant.
    QFile::copy(file, copy);
    // The temporary QSettings is destroyed at the end of this statement, before dir removes the
    // copy.
    return QSettings(copy, QSettings::IniFormat).value(key);
}

} // namespace testsupport
