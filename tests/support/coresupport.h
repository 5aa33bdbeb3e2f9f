// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CORESUPPORT_H
#define CORESUPPORT_H

#include "place.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>

// The support of every test, the core's included: a real rsync daemon, waits, settings,
// fixture programs. It links neither the window nor the toolkit's widgets; the window's
// tests have it through testsupport.h.
namespace testsupport {

// Names the application as main() does, so that settings land in the test's HOME.
void nameApplication();

// Sets an environment variable for the life of the object, then restores it (or unsets
// it again when it was not set).
class EnvOverride
{
public:
    EnvOverride(const char* name, const QByteArray& value);
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    QByteArray m_name;
    bool m_had;
    QByteArray m_saved;
};

// Replaces PATH, e.g. with a folder holding only a fake rsync (or none).
class PathOverride : public EnvOverride
{
public:
    explicit PathOverride(const QString& path);
};

// Empties the settings store of the test's HOME: each window test starts from a first run.
void clearSettings();

// Calls a slot or method of the window by name, private slots included.
bool call(QObject* object, const char* member, QGenericArgument a1 = QGenericArgument(),
          QGenericArgument a2 = QGenericArgument(), QGenericArgument a3 = QGenericArgument());

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// The processes started by a process (any of its threads), read from /proc.
QList<qint64> childProcesses(qint64 pid);
// Whether a process still runs: it exists and has not ended (an ended one whose parent left
// may wait as a zombie for a reaper that never comes).
bool processRunning(qint64 pid);

// A real rsync daemon on 127.0.0.1 with a motd, a log file and modules of its own.
class RsyncDaemon
{
public:
    RsyncDaemon();
    ~RsyncDaemon();

    // Adds a module serving a folder of the daemon's temp dir; options are rsyncd.conf lines.
    QString addModule(const QString& name, const QString& comment = QString(),
                      const QStringList& options = QStringList());
    // Takes the module out of the configuration, as its administrator would: the daemon reads
    // it again for each connection.
    void removeModule(const QString& name);
    // A module that lets in only the given users (name to password).
    QString addMembersModule(const QString& name, const QString& comment, const QMap<QString, QString>& members,
                             const QStringList& options = QStringList());
    // Lines of the daemon's global section, after the fixture's own (a later line wins).
    void setGlobalOptions(const QStringList& options) { m_globals = options; }
    // A command the daemon is run through: its arguments, then rsync's command line.
    void setLauncher(const QStringList& command) { m_launcher = command; }
    // The standard set: "pub" (public, nested content), "priv" (user carol, password
    // "secret"), "ghost" (list = no).
    void addStandardModules();
    // Adds the standard set and starts.
    bool startStandard();
    QString writeFile(const QString& module, const QString& relativePath, const QByteArray& content);
    QString writeSizedFile(const QString& module, const QString& relativePath, qint64 size);
    QString modulePath(const QString& module) const;
    // A place in one of its modules, reached over IPv4, anonymously.
    Place place(const QString& module, const QString& path = QString()) const;

    bool start();
    // The loopback address it listens on, 127.0.0.1 unless set before start().
    void setAddress(const QHostAddress& address) { m_address = address; }
    // Ends the daemon and every connection it serves.
    void stop();
    // Starts a stopped daemon again on the port it had.
    bool restart();
    // Holds the transfer of that request ("module/path", as the log names it) before it sends
    // a byte, from when it is asked for until release(): a transfer that runs for as long as
    // the test needs, whatever the machine's pace. Call before start().
    void hold(const QString& request);
    void release(const QString& request);
    // Refuses the transfer of that request at its start, as a failing pre-transfer command of
    // the daemon does (rsync ends with code 5): a failure another attempt may mend. Call
    // before start(), and not with hold().
    void refuse(const QString& request);
    // Whether a transfer of that request waits in the hold now.
    bool held(const QString& request) const;
    // Freezes every connection it serves now (SIGSTOP), mid-transfer, until thaw(): the
    // transfer stands still wherever it was, for as long as the test needs.
    void freeze();
    void thaw();
    quint16 port() const { return m_port; }
    QString root() const { return m_dir.path(); }
    QString logText() const;
    // The connections it serves now, one process each.
    int connections() const;
    QString motd() const { return QStringLiteral("Welcome to test daemon"); }

private:
    QString configText() const;
    bool launch();
    void writeHeld() const;
    QTemporaryDir m_dir;
    QStringList m_sections;
    QStringList m_globals;
    QStringList m_launcher;
    QProcess m_process;
    QStringList m_held;
    QStringList m_refused;
    QList<qint64> m_frozen;
    quint16 m_port = 0;
    QHostAddress m_address{QHostAddress::LocalHost};
};

// Collects every log message while it lives.
class TraceCapture
{
public:
    TraceCapture();
    ~TraceCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;
    void clear();
};

// The fixture dig (tests/fixtures/bin) for the life of the object: it logs its calls here,
// and prints the answer set, or else its own of a name it does not know.
class FixtureDig
{
public:
    FixtureDig();
    explicit FixtureDig(const QByteArray& answer);
    void setAnswer(const QByteArray& answer);
    void clearAnswer();
    // The argument lists, program first, of the calls since the log was emptied.
    QList<QStringList> calls() const;
    void clearCalls();

private:
    QTemporaryDir m_dir;
    EnvOverride m_log;
    std::optional<EnvOverride> m_answer;
};

// PATH with a folder put first, so that its programs stand in for the real ones.
QString firstOnPath(const QString& folder);

// Writes an `rsync` shell script with the given body into a folder and returns the folder.
QString fakeRsync(const QTemporaryDir& folder, const QByteArray& body, bool executable = true);

// The content of a file, or "<missing>" when it cannot be read.
QByteArray fileContents(const QString& path);

// Writes a file, making the folders on its way.
bool writeLocalFile(const QString& path, const QByteArray& content);

// A port of 127.0.0.1 where nothing listens.
quint16 closedPort();

// Writes the given keys into the settings store, leaving the others.
void storeSettings(const QVariantMap& values);

// A settings value as it stands in the settings file on disk, read from a copy so that
// values a QSettings of this process holds but has not synced yet are not seen.
QVariant storedSetting(const QString& key);

} // namespace testsupport

#endif // CORESUPPORT_H
