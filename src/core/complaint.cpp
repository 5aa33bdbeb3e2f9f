// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "complaint.h"

#include "printedtext.h"
#include "rsynccommand.h"

#include <QCoreApplication>
#include <QRegularExpression>

// rsync exit codes with their English texts. QT_TRANSLATE_NOOP only marks each text for the
// translation tools under the "QTranslator" context. rsyncErrorString translates them at run time.
// Codes not listed here, such as 7 or 30, have no text at all.
QMap<int, QString> rsyncErrorStrings = {
    {0, QT_TRANSLATE_NOOP("QTranslator", "Success. The rsync command completed successfully without any errors.")},
    {1, QT_TRANSLATE_NOOP("QTranslator", "Syntax or usage error. There was a problem with the syntax of the rsync command or with the options specified.")},
    {2, QT_TRANSLATE_NOOP("QTranslator", "Protocol incompatibility. There was a problem with the protocol version or negotiation between the rsync client and server.")},
    {3, QT_TRANSLATE_NOOP("QTranslator", "Errors selecting input/output files, dirs. There was a problem with the source or destination file or directory specified in the rsync command.")},
    {4, QT_TRANSLATE_NOOP("QTranslator", "Requested action not supported: An attempt was made to use an unsupported action or option.")},
    {5, QT_TRANSLATE_NOOP("QTranslator", "Error starting client-server protocol.")},
    {6, QT_TRANSLATE_NOOP("QTranslator", "Daemon unable to append to log-file. The rsync daemon was unable to write to its log file.")},
    {10, QT_TRANSLATE_NOOP("QTranslator", "Error in socket I/O. There was an error with the socket input/output.")},
    {11, QT_TRANSLATE_NOOP("QTranslator", "Error in file I/O. There was an error reading or writing to a file.")},
    {12, QT_TRANSLATE_NOOP("QTranslator", "Error in rsync protocol data stream. There was an error in the rsync protocol data stream.")},
    {13, QT_TRANSLATE_NOOP("QTranslator", "Errors with program diagnostics. There was an error generating program diagnostics.")},
    {14, QT_TRANSLATE_NOOP("QTranslator", "Error in IPC code. There was an error in the inter-process communication (IPC) code.")},
    {20, QT_TRANSLATE_NOOP("QTranslator", "Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.")},
    {21, QT_TRANSLATE_NOOP("QTranslator", "Some error returned by waitpid(). An error occurred while waiting for a child process to complete.")},
    {22, QT_TRANSLATE_NOOP("QTranslator", "Error allocating core memory buffers. There was an error allocating memory buffers.")},
    {23, QT_TRANSLATE_NOOP("QTranslator", "Partial transfer due to error. The rsync command completed with an error, but some files may have been transferred successfully.")},
    {24, QT_TRANSLATE_NOOP("QTranslator", "Partial transfer due to vanished source files. Some source files disappeared before they could be transferred.")},
};

QString rsyncErrorString(int exitCode)
{
    const QString text = rsyncErrorStrings.value(exitCode);
    // An unknown code yields an empty text, returned as it is so callers can test isEmpty(). A
    // known text is translated in the same context it was marked in, so the marked string is the
    // lookup key and both must stay identical.
    return text.isEmpty() ? text : QCoreApplication::translate("QTranslator", text.toUtf8().constData());
}

// What rsync and the daemon say is shown as it came, but on one line and not longer than this.
static constexpr int readableLength = 200;

// Decodes rsync's bytes and turns every control character (tab, carriage return, line end, escape)
// into a blank, so the words fit on one line. Then it trims them and caps their length. A
// 250-character message becomes its first 199 characters plus an ellipsis, 200 in all.
static QString readableWords(std::string_view printed)
{
    QString words = decodePrinted(printed);
    for (QChar& c : words)
        if (c.category() == QChar::Other_Control)
            c = ' ';
    words = words.trimmed();
    if (words.size() > readableLength)
        words = words.left(readableLength - 1) + QChar(0x2026);
    return words;
}

// Shared by readComplaintLine, which tests rsync's words for it, and by refusedOwnOption, which
// builds its pattern from it, so both agree on the prefix.
static const QLatin1String optionRefusal("The server is configured to refuse ");

// rsync's words when the daemon refuses an option: its name when it is one of Brevoli's own.
static QString refusedOwnOption(const QString& words)
{
    // "--NAME (-L)" for an option with a letter of its own, the long name "(null)" for -D.
    static const QRegularExpression refusal(QStringLiteral("\\A") + optionRefusal
                                            + QStringLiteral("--(\\S+)(?: \\(-(\\S)\\))?\\z"));
    // The pattern is anchored at both ends, so the refusal must be the whole text. "...refuse
    // --compress (-z)" gives "compress"; "...refuse --(null) (-D)" gives "D". The name is returned
    // only when it is in ownOptions(), otherwise empty.
    const QRegularExpressionMatch match = refusal.match(words);
    if (!match.hasMatch())
        return QString();
    const QString name = match.captured(1) == QLatin1String("(null)") ? match.captured(2) : match.captured(1);
    return ownOptions().contains(name) ? name : QString();
}

// Text fields keep the first words seen and are never overwritten by later lines. Flags, once
// true, stay true. A line carrying none of the marks leaves the complaint as it was. Only one
// branch handles each line, because each branch returns.
void readComplaintLine(std::string_view line, RsyncComplaint* complaint)
{
    static constexpr std::string_view daemonMark = "@ERROR: ";
    static constexpr std::string_view loginRefusal = "auth failed on module ";
    static constexpr std::string_view rsyncMarks[] = {"rsync: ", "rsync error: "};
    // rsync's password prompt has no line end of its own.
    static constexpr std::string_view prompt = "Password: ";
    // The prompt is stripped first, so a complaint printed right after it on the same line is
    // still recognised, as in "Password: @ERROR: auth failed on module m".
    if (line.substr(0, prompt.size()) == prompt)
        line.remove_prefix(prompt.size());
    if (line.substr(0, daemonMark.size()) == daemonMark) {
        // The login counts as refused only when the daemon's words begin with the authentication
        // failure; any other daemon error leaves the flag unchanged.
        complaint->loginRefused = complaint->loginRefused
            || line.substr(daemonMark.size(), loginRefusal.size()) == loginRefusal;
        if (complaint->daemonWords.isEmpty())
            complaint->daemonWords = readableWords(line.substr(daemonMark.size()));
        return;
    }
    // A module's refusal of a direction ("module is read only", "module is write only")
    // comes without the "@".
    static constexpr std::string_view moduleMark = "ERROR: ";
    static constexpr std::string_view moduleRefusal = "module is ";
    // Both parts must match, so an "ERROR: " line about anything other than a module's direction
    // is left to the rsync marks below and normally matches none.
    if (line.substr(0, moduleMark.size()) == moduleMark
        && line.substr(moduleMark.size(), moduleRefusal.size()) == moduleRefusal) {
        if (complaint->daemonWords.isEmpty())
            complaint->daemonWords = readableWords(line.substr(moduleMark.size()));
        // The comparison takes exactly the 20 characters of "module is write only"; a read-only
        // refusal records the words but leaves writeOnly as it was.
        complaint->writeOnly = complaint->writeOnly || line.substr(moduleMark.size(), 20) == "module is write only";
        return;
    }
    // "rsync: " and "rsync error: " already differ at their sixth character, so a line starts with
    // at most one of them.
    for (const std::string_view mark : rsyncMarks) {
        if (line.substr(0, mark.size()) != mark)
            continue;
        const QString words = readableWords(line.substr(mark.size()));
        if (complaint->rsyncWords.isEmpty())
            complaint->rsyncWords = words;
        // optionRefused becomes true for any refused option. refusedOption is only filled when the
        // option is one of Brevoli's own, so the flag can be true while the name stays empty.
        complaint->optionRefused = complaint->optionRefused || words.startsWith(optionRefusal);
        if (complaint->refusedOption.isEmpty())
            complaint->refusedOption = refusedOwnOption(words);
        return;
    }
}

RsyncComplaint rsyncComplaint(const QByteArray& output)
{
    RsyncComplaint complaint;
    // Every line of the whole output is fed through readComplaintLine in order, so the earliest
    // complaint of each kind is the one kept.
    forEachLine(output, [&](std::string_view line) { readComplaintLine(line, &complaint); });
    return complaint;
}

QString complaintLine(const RsyncComplaint& complaint)
{
    // The daemon's words win over rsync's, since the daemon's refusal is usually the cause of
    // rsync's own error.
    if (!complaint.daemonWords.isEmpty())
        return QCoreApplication::translate("QTranslator", "The server said: %1").arg(complaint.daemonWords);
    if (!complaint.rsyncWords.isEmpty())
        return QCoreApplication::translate("QTranslator", "rsync said: %1").arg(complaint.rsyncWords);
    return QString();
}

QString withComplaint(const QString& text, const RsyncComplaint& complaint)
{
    const QString words = complaintLine(complaint);
    // With nothing said, the text is returned alone, without a trailing line end.
    return words.isEmpty() ? text : text + '\n' + words;
}

QString silentServerText()
{
    // rsyncSilenceSeconds is the same bound the rsync command is run with, so the shown number
    // matches the actual timeout.
    return QCoreApplication::translate("QTranslator", "The server did not answer within %1 s.").arg(rsyncSilenceSeconds);
}

// The checks run in order and the first that matches gives the cause: refused connection, unknown
// name, then unwritable save folder. If none matches, the result is empty, and rsyncFailureText
// falls back to the exit code's text.
QString rsyncFailureCause(const RsyncComplaint& said, const QString& server, uint port, const QString& saveFolder)
{
    const QString& words = said.rsyncWords;
    // rsync takes port 0 for the daemons' own, 873.
    if (words.contains(QLatin1String("Connection refused")))
        return QCoreApplication::translate("QTranslator", "Nothing listens on port %1 of %2.")
            .arg(port == 0 ? 873 : port)
            .arg(server);
    // This matches the resolver's messages for a name with no address, as rsync prints them after
    // "getaddrinfo: ".
    static const QRegularExpression unknownName(
        QStringLiteral("\\Agetaddrinfo: .*: (Name or service not known|No address associated with hostname)"));
    if (unknownName.match(words).hasMatch())
        return QCoreApplication::translate("QTranslator", "No server is known by the name %1.").arg(server);
    // The receiving side is this machine: what it cannot make or find there is the save folder.
    static const QRegularExpression localWrite(
        QStringLiteral("\\A\\[[Rr]eceiver\\] (mkdir \"|mkstemp \"|ERROR: cannot stat destination \")"));
    // The folder check needs a save folder; with an empty one, a receiver-side failure gets no
    // cause here.
    if (!saveFolder.isEmpty() && localWrite.match(words).hasMatch())
        return unwritableSaveFolderText(saveFolder);
    return QString();
}

QString unwritableSaveFolderText(const QString& saveFolder)
{
    return QCoreApplication::translate("QTranslator", "Brevoli cannot write into the save folder %1.").arg(saveFolder);
}

QString rsyncFailureText(int exitCode, const RsyncComplaint& said, const QString& server, uint port,
                         const QString& saveFolder)
{
    const QString cause = rsyncFailureCause(said, server, port, saveFolder);
    // When the exit code is also unknown, both are empty and the result is an empty text.
    return cause.isEmpty() ? rsyncErrorString(exitCode) : cause;
}

QString startFailureText()
{
    return QCoreApplication::translate("QTranslator", "rsync could not be started: it is missing or cannot be run.");
}

bool serverEndedTransfer(int exitCode, const RsyncComplaint& said)
{
    // Only exit codes 12 (protocol data stream) and 20 (signal) can mean that the server ended the
    // transfer; any other code returns false at once.
    if (exitCode != 12 && exitCode != 20)
        return false;
    // "[sender]" or "[sender=3.x]": the daemon's side reported its own end.
    static const QRegularExpression sender(QStringLiteral("\\[sender[]=]"));
    return said.rsyncWords.contains(sender) || said.rsyncWords.startsWith(QLatin1String("connection unexpectedly closed"));
}

QString serverEndedText()
{
    return QCoreApplication::translate("QTranslator", "The server ended the transfer or the connection to it was lost.");
}
