// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TOOLS_H
#define TOOLS_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <string_view>

class QProcess;
class QProcessEnvironment;

// The header of a trace line: file base name, "->", full signature, ": ", line, " -".
QString traceHeader(const char* file, const char* function, int line);

// The only way to write a trace line.
#define TRACE(message) info(traceHeader(__FILE__, __PRETTY_FUNCTION__, __LINE__), (message))

void info(QString debugHeader, QString message);

// Explanations of rsync's exit codes; a code without an entry has no text.
extern QMap<int, QString> rsyncErrorStrings;
QString rsyncErrorString(int exitCode);

// --- what rsync and the daemon said -------------------------------------------
// Gathered from the lines of a child's output (its standard error, or output and errors
// merged); listing rows, the motd and progress pass unnoticed.
struct RsyncComplaint {
    QString daemonWords;  // after "@ERROR: " on the daemon's first such line
    QString rsyncWords;   // after "rsync: " or "rsync error: " on rsync's own first error line
    // A preserving option that Brevoli asks for on its own account and the daemon refuses,
    // as named after "--no-" (xattrs, owner, D...).
    QString refusedOption;
    // The daemon let the client into the module and refused one of its options.
    bool optionRefused = false;
    // The daemon's "@ERROR: auth failed on module ...": nothing else means a refused login.
    bool loginRefused = false;
    // The daemon's "ERROR: module is write only": a drop box, there but never listed.
    bool writeOnly = false;
};
// One line as printed, with or without its line end.
void readComplaintLine(std::string_view line, RsyncComplaint* complaint);
RsyncComplaint rsyncComplaint(const QByteArray& output);
// The words for a box, on one line and cut to a readable length: the daemon's, else
// rsync's, each after a translated label; empty when nothing was said.
QString complaintLine(const RsyncComplaint& complaint);
// A box's text with those words on a line of their own after it.
QString withComplaint(const QString& text, const RsyncComplaint& complaint);

int whatIpVersion(QString server);
// The version of the first address the system resolver (hosts file, mDNS, DNS) gives; 0 for none.
int systemResolverIpVersion(const QString& server);
QString getFileType(QString filename);
// Top-level MIME type to the name the Type column shows; types not listed are shown as they are.
QHash<QString, QString> fileTypeTexts();
// How long a listing waits for a word from rsync before it gives up on the server.
constexpr int rsyncSilenceSeconds = 10;
// A server that stayed silent until the listing gave up.
QString silentServerText();
// What a failed rsync run means to the user, told from rsync's words: a port where nothing
// listens, a host name nobody knows, a save folder that cannot be written (only when one is
// given); empty when rsync's words tell nothing more than its exit code.
QString rsyncFailureCause(const RsyncComplaint& said, const QString& server, uint port,
                          const QString& saveFolder = QString());
QString unwritableSaveFolderText(const QString& saveFolder);
// That cause, else the exit code's text: what a box says first, before rsync's own words.
QString rsyncFailureText(int exitCode, const RsyncComplaint& said, const QString& server, uint port,
                         const QString& saveFolder = QString());

// The environment of every rsync child: the program's own, with a UTF-8 character locale
// when the one it names is not (rsync then prints names as they are, not as escapes).
QProcessEnvironment rsyncEnvironment();
// The child's environment: rsyncEnvironment() plus RSYNC_PASSWORD, the only way a
// password reaches rsync (never its command line).
void setRsyncPassword(QProcess* process, const QString& password);

// A server text that rsync or dig would read as an option (or dig as its name server).
bool looksLikeOption(const QString& server);

// --- what a child prints --------------------------------------------------------
// Text as a child printed it (UTF-8), a zero byte included.
QString decodePrinted(std::string_view printed);
// Each line of the output, its line feed included (a last piece may have none), as a
// view into it.
template<typename Use>
void forEachLine(const QByteArray& output, Use use)
{
    const std::string_view text(output.constData(), size_t(output.size()));
    for (size_t start = 0; start < text.size();) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        use(text.substr(start, end - start));
        start = end;
    }
}

// A name as rsync prints it: "\#" and three octal digits stand for one byte (one it
// does not show as it is, or a backslash that would read as such an escape).
QString decodeEscapedName(std::string_view printed);
// A name as a row shows it: control characters as their visible symbols.
QString visibleText(QString text);

// --- dig answers ---------------------------------------------------------------
// dig's standard output: 4 when the first address record of its answers is A, 6 for AAAA,
// 0 when no complete answer holds one. The record's address goes to *address.
uint ipVersionFromDigAnswer(const QString& piece, QString* address = nullptr);
// dig's arguments for the A and the AAAA records of a name.
QStringList digArguments(const QString& server);

// --- module list ---------------------------------------------------------------
// A module-list line as a list row (name, line feed, tab, comment); false for lines
// without a tab after a name padded to 15 bytes (motd, blank lines).
bool moduleRowFromLine(const QString& line, QString* row);
QString moduleNameFromRow(const QString& row);

// --- user names in keys ----------------------------------------------------------
// A user name as one component of a settings or keychain key: "/", "\\" and "@" (and the
// escape "%") are written as %XX, since those keys are "group/.../user" and "user@server/module".
QString userNameKey(QString user);
QString userNameFromKey(QString key);

// --- directory listing ---------------------------------------------------------
struct ListingEntry {
    QString name;
    QString sizeField; // as rsync printed it, with "," between groups
    QString date;
    bool isDir = false;
};
// Only lines of the listing's shape become entries; names (escapes decoded) with "/"
// or a zero byte, or equal to "..", are refused. The name "." (the listed folder
// itself) is returned as is.
// `line` is one line as rsync printed it (UTF-8), with or without its line end.
bool parseListingLine(std::string_view line, ListingEntry* entry);
// The size in the largest unit its groups reach, two digits cut (not rounded) after the
// locale's decimal mark: "1,234,567" is "1.23 MB " in English, "1,23 Mo " in French.
QString displaySize(const QString& sizeField, const QStringList& unitText, const QLocale& locale = QLocale());
// rsync's "yyyy/mm/dd" in the locale's short date format; any other text as it is.
QString displayDate(const QString& rsyncDate, const QLocale& locale = QLocale());
QString byteSize(const QString& sizeField);
QString lastPathComponent(QString path);

// --- queue entries -------------------------------------------------------------
enum class TransferDirection { Download, Upload };
enum class EntryState { Waiting, Paused, Failed };
// One item to transfer, with the daemon and login it is fetched with at every attempt.
struct QueueEntry {
    // A download's item in the module; an upload's target folder in the module ("" for its root).
    QString path;
    // An upload's local file or folder; empty for a download.
    QString localSource;
    QString server;
    QString service;
    uint port = 873;
    int ipversion = 0; // 0: unknown, rsync resolves the name as it can
    QString user;      // the login that listed it; empty for an anonymous one
    // False for entries restored from their text alone: the login is then chosen at their start.
    bool loginKnown = true;
    TransferDirection direction = TransferDirection::Download;
    EntryState state = EntryState::Waiting;
    // In bytes, where the listing gave it; -1 when unknown (a folder, an entry stored without it).
    qint64 size = -1;
    // Why its last attempt failed, for a failed entry (translated).
    QString failure;
};
QString queueEntryText(const QString& path, const QString& server, const QString& service);
// The row's text: "path => server/module", with ":port" after the server when it is not 873;
// an upload's says so: "Upload /local/source to server/module/target/".
QString queueEntryText(const QueueEntry& entry);
// Parsed from the right: module after the last "/", server after the last " => ".
bool parseQueueEntry(const QString& text, QueueEntry* entry);
// The same item of the same module of the same daemon.
bool operator==(const QueueEntry& one, const QueueEntry& other);
// The entry to start next, as an index into `entries`; -1 when none waits.
int nextQueueEntry(const QVector<QueueEntry>& entries);

// The queue in the settings: an array "Queue" of values. Queues stored before as texts
// ("Downloads") are read too, their entries with port 0 (not stored) and loginKnown false.
class QSettings;
void writeQueue(QSettings& settings, const QVector<QueueEntry>& entries);
QVector<QueueEntry> readQueue(QSettings& settings);
void removeStoredQueue(QSettings& settings);
bool hasStoredQueue(QSettings& settings);
// Whether the whole queue is held: stored beside its entries, removed with them.
void writeQueuePaused(QSettings& settings, bool paused);
bool readQueuePaused(QSettings& settings);

// --- steering the queue ------------------------------------------------------------
enum class QueueMove { ToTop, Up, Down, ToBottom };
// The queue's order after moving the selected rows, as the old row of each new place.
// Rows before `firstMovable` (the running entry) keep their places; the selected rows keep
// their order among themselves.
QVector<int> movedRows(int count, QVector<int> selected, QueueMove move, int firstMovable);
// What is left: entries, the bytes of those whose size is known, and the time at a speed.
// Failed entries are not; the head, whose done bytes are taken off, is the first of the others.
struct QueueLeft {
    int entries = 0;
    qint64 bytes = 0;
    int unknownSizes = 0;
};
QueueLeft queueLeft(const QVector<QueueEntry>& entries, qint64 headDoneBytes);
// rsync's speed text ("1.23MB/s", "512.00kB/s") in bytes per second; 0 when it is no speed.
// rsync's k, M and G are steps of 1024: a copy at --bwlimit=500 shows about "500.00kB/s".
double speedBytesPerSecond(const QString& speed);

// --- the end of a transfer -------------------------------------------------------
// The files rsync reported as not sent (refused, vanished, unreadable), from its standard
// error; attribute complaints do not count. The first few lines are kept as rsync wrote them.
struct MissingFiles {
    int count = 0;
    QStringList firstLines;
};
MissingFiles missingFiles(const QByteArray& errors, int keptLines = 5);
// "N files of the folder did not arrive:" and the kept lines; empty when none is missing.
QString missingFilesText(const MissingFiles& missing);
enum class StopReason { None, User, Quit, Pause };
struct TransferFacts {
    int exitCode = 0;
    bool crashed = false;
    bool startFailed = false;
    StopReason stop = StopReason::None;
    // A quit is being asked for: an interruption (rsync's code 20) then waits for its answer.
    bool quitting = false;
    RsyncComplaint said;
    // Options already left out for this module: refused again, they are no reason to run again.
    QStringList refusedBefore;
    // Where it went, for the words of a failure.
    QString server;
    uint port = 873;
    QString saveFolder;
    // A folder's files that rsync reported as not sent.
    MissingFiles missing;
};
struct TransferEnd {
    enum Kind { Done, Stopped, RunAgainWithoutOption, AskLogin, Failed, Broken, Left, Paused };
    enum Notice { Finished, StoppedByUser, FailedNotice };
    Kind kind = Done;
    Notice notice = Finished;
    // rsync crashed (or was killed): said in a box of its own.
    bool crashed = false;
    // Why it failed, for Failed and AskLogin (translated).
    QString reason;
    // A folder that arrived in part: how many of its files did not and which, said in place
    // of rsync's words.
    QString missingFiles;
};
TransferEnd classifyTransferEnd(const TransferFacts& facts);
// What the user reads when rsync could not be started.
QString startFailureText();
// rsync's words show that the daemon's side ended the transfer: its complaint names the
// sender (the daemon's process) or a connection closed under it.
bool serverEndedTransfer(int exitCode, const RsyncComplaint& said);
QString serverEndedText();

// A save folder rsync can write into: it exists, is a folder, and may be written.
bool saveFolderUsable(const QString& folder);
// Where a folder chooser opens for a folder: the folder, else its nearest existing parent,
// else the home folder.
QString chooserStartFolder(const QString& folder);

// --- transfer progress ---------------------------------------------------------
QString progressBarText(const QString& fileName, const QString& speed);

// --- rsync command lines -------------------------------------------------------
QStringList ipVersionArgument(int ipversion);
// "[host]::module/path", the path made literal for the daemon when it holds a pattern
// character or starts with "-".
QString daemonAddress(const QString& host, const QString& pathInModule);
QStringList presenceTestArguments(int ipversion, uint port, const QString& server, const QString& service);
QString moduleListHost(int ipversion, const QString& server);
QStringList moduleListArguments(int ipversion, uint port, const QString& server);
QStringList listingArguments(int ipversion, uint port, const QString& userAtServer, const QString& path);
struct TransferRequest {
    QString bandwidthLimit; // "" for none, else number and unit letter
    int ipversion = 0;      // the record's version: decides whether a family argument is given
    uint checkedIpversion = 0; // the address check's answer: the value of that argument
    uint port = 0;
    QString hostPart;       // server, or user@server
    QString service;
    QString path;
    QString savePath;
    // Preserving options the daemon refuses, each given as "--no-" + name.
    QStringList refusedOptions;
    TransferDirection direction = TransferDirection::Download;
    // An upload's local file or folder; it is sent into `path`, a folder of the module.
    QString localSource;
};
QStringList transferArguments(const TransferRequest& request);
// A local name as rsync's argument: never read as an option nor as a remote address, a
// folder sent as itself (not its content).
QString literalLocalName(const QString& name);
// "server:port/module": one module of one daemon, as a key.
QString daemonModule(const QString& server, uint port, const QString& service);
QString daemonModule(const QueueEntry& entry);
// "server/module/target/", as the upload question and the queue row show an upload's target.
QString uploadTargetText(const QueueEntry& entry);

// --- a transfer's progress, of one file or of a whole folder ----------------------
// One update of rsync's -P progress: "bytes percent% speed time", and on a file's last
// one the counters "(xfr#N, to-chk=K/M)", or "ir-chk" while the file list still grows.
struct ProgressPiece {
    qint64 bytes = 0;
    int percent = 0;
    std::string_view speed;
    bool completes = false; // the counters were given
    qint64 toCheck = 0;     // K
    qint64 known = 0;       // M
    bool listComplete = false;
};
bool parseProgressPiece(std::string_view piece, ProgressPiece* update);

// What rsync told of a transfer so far, read from its standard output.
struct TransferProgress {
    bool fileListStarted = false;
    bool afterCarriageReturn = false; // the next piece follows a '\r': an update
    bool folder = false;              // rsync counts more than one entry
    qint64 filesDone = 0;             // entries checked, of
    qint64 filesKnown = 0;            // those rsync knows of so far
    bool listComplete = false;
    qint64 bytesDone = 0;             // of the files completed
    qint64 currentBytes = 0;          // of the file on its way
    int currentPercent = 0;
    std::string currentName;          // as printed, escapes included
    std::string speed;                // rsync's, for the current file
    bool changed = false;             // since the caller last cleared it
};
// Reads the complete pieces of *pending (rsync's output, ending in '\n' or '\r') in order
// and removes them; an unfinished piece stays for the rest of its text.
void readTransferOutput(QByteArray* pending, TransferProgress* progress);

struct ProgressDisplay {
    int percent = 0;
    QString text; // the progress bar's format
};
// A file entry as before: name, percent and rsync's speed. A folder entry: files done of
// those known, bytes fetched, speed and, once the whole list is known, time left; then the
// current name.
ProgressDisplay progressDisplay(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                                const QLocale& locale = QLocale());
// How far a transfer is, in a few words: files of a folder, else the file's percent.
QString progressSummary(const TransferProgress& progress, const QLocale& locale = QLocale());
// The tray icon's tool tip while `path` is fetched.
// What a transfer names: the item fetched, or the local file or folder sent.
QString transferredName(const QueueEntry& entry);
QString trayToolTipText(const QueueEntry& entry, const TransferProgress& progress, const QLocale& locale = QLocale());
// "m:ss", or "h:mm:ss" from an hour on.
QString durationText(qint64 seconds);


#endif // TOOLS_H
