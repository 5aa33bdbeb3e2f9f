#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QMessageBox>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>

class MainWindow;

namespace testsupport {

// Names the application as main() does, so that settings land in the test's HOME.
void nameApplication();

// The window's destructor and quitApp() ask the application to quit; with no event
// loop running, that request would end every later nested loop (dialogs, keychain)
// at once. Call this after such a call, or in each test's cleanup().
void clearQuitRequest();

// Empties the settings store of the test's HOME: each window test starts from a first run.
void clearSettings();

// Calls a slot or method of the window by name, private slots included.
bool call(QObject* object, const char* member, QGenericArgument a1 = QGenericArgument(),
          QGenericArgument a2 = QGenericArgument(), QGenericArgument a3 = QGenericArgument());

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// The processes started by a process (any of its threads), read from /proc.
QList<qint64> childProcesses(qint64 pid);

// A real rsync daemon on 127.0.0.1 with a motd, a log file and modules of its own.
class RsyncDaemon
{
public:
    RsyncDaemon();
    ~RsyncDaemon();

    // Adds a module serving a folder of the daemon's temp dir; options are rsyncd.conf lines.
    QString addModule(const QString& name, const QString& comment = QString(),
                      const QStringList& options = QStringList());
    // The standard set: "pub" (public, nested content), "priv" (user carol, password
    // "secret"), "ghost" (list = no).
    void addStandardModules();
    QString writeFile(const QString& module, const QString& relativePath, const QByteArray& content);
    QString writeSizedFile(const QString& module, const QString& relativePath, qint64 size);
    QString modulePath(const QString& module) const;

    bool start();
    // Ends the daemon and every connection it serves.
    void stop();
    // Starts a stopped daemon again on the port it had.
    bool restart();
    quint16 port() const { return m_port; }
    QString root() const { return m_dir.path(); }
    QString logText() const;
    QString motd() const { return QStringLiteral("Welcome to test daemon"); }

private:
    QString configText() const;
    bool launch();
    QTemporaryDir m_dir;
    QStringList m_sections;
    QProcess m_process;
    quint16 m_port = 0;
};

// Answers modal dialogs from a timer, in the order the answers were queued. A dialog
// that comes without an answer is closed with Escape and recorded, so no test hangs.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget*)>;
    explicit DialogAnswerer(QObject* parent = nullptr);

    void queue(const Answer& answer);
    void clickButton(QMessageBox::StandardButton button);
    void clickButtonText(const QString& text);
    void enterText(const QString& text);  // input dialog: text or item, then OK
    void cancel();                        // any dialog: reject
    void chooseFolder(const QString& path);

    int pending() const { return m_answers.size(); }
    // Texts of every dialog seen (title, text and informative text of message boxes,
    // label of input dialogs), answered or not.
    QStringList seen() const { return m_seen; }
    QStringList unexpected() const { return m_unexpected; }

private slots:
    void poll();

private:
    QWidget* openDialog() const;
    QList<Answer> m_answers;
    QStringList m_seen;
    QStringList m_unexpected;
    QTimer m_timer;
    QWidget* m_handling = nullptr;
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

// Points PATH at a folder with only a fake rsync (or none), and restores it after.
class PathOverride
{
public:
    explicit PathOverride(const QString& path);
    ~PathOverride();

private:
    QByteArray m_saved;
};

// A settings value as it stands in the settings file on disk, read from a copy so that
// values a QSettings of this process holds but has not synced yet are not seen.
QVariant storedSetting(const QString& key);

} // namespace testsupport

#endif // TESTSUPPORT_H
