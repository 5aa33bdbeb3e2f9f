// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rsynccommand.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>

// Whether the character locale a child takes from this environment (as the C library
// reads it: LC_ALL, else LC_CTYPE, else LANG) is a UTF-8 one.
static bool namesUtf8CharacterLocale(const QProcessEnvironment& environment)
{
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (locale.isEmpty())
            locale = environment.value(QString::fromLatin1(variable));
    static const QRegularExpression utf8(QStringLiteral("\\.utf-?8(@|$)"), QRegularExpression::CaseInsensitiveOption);
    return utf8.match(locale).hasMatch();
}

QProcessEnvironment rsyncEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (namesUtf8CharacterLocale(environment))
        return environment;
    // LC_ALL outranks LC_CTYPE: a set one is replaced, else only the character locale changes.
    const bool allSet = !environment.value(QStringLiteral("LC_ALL")).isEmpty();
    environment.insert(allSet ? QStringLiteral("LC_ALL") : QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return environment;
}

void setRsyncPassword(QProcess* process, const QString& password)
{
    QProcessEnvironment environment = rsyncEnvironment();
    environment.insert(QStringLiteral("RSYNC_PASSWORD"), password);
    process->setProcessEnvironment(environment);
}

QStringList ipVersionArgument(int ipversion)
{
    if (ipversion == 4 || ipversion == 6)
        return {'-' + QString::number(ipversion)};
    return {};
}

QString daemonPrefix(const QString& host)
{
    // A "[" is read as the daemon's, but only a server not made plain ("[::1]" as typed) holds one.
    const bool misread = std::any_of(host.begin(), host.end(), [](QChar c) {
        return c == '[' || c == ']' || c == '/' || c.isNull();
    });
    if (misread || host.endsWith('@') || host.isEmpty())
        return QString();
    return '[' + host + QStringLiteral("]::");
}

QString daemonAddress(const QString& host, const QString& pathInModule)
{
    // The daemon reads the path after the module as an argument of its own: with a leading
    // "-" as an option, and with "*", "?" or "[" as a pattern that matches other names. Such
    // a path is made literal with "./" in front and a backslash before each pattern character
    // (and before a backslash, which a pattern also reads as an escape).
    const QString hostPart = daemonPrefix(host);
    const int slash = pathInModule.indexOf('/');
    const QString module = pathInModule.left(slash);
    if (hostPart.isEmpty() || module.isEmpty())
        return QString();
    if (slash < 0)
        return hostPart + pathInModule;
    QString path = pathInModule.mid(slash + 1);
    static const QRegularExpression patternCharacter(QStringLiteral("[*?[]"));
    static const QRegularExpression escaped(QStringLiteral("([*?[\\\\])"));
    if (path.contains(patternCharacter))
        path.replace(escaped, QStringLiteral("\\\\1"));
    if (path.startsWith('-'))
        path.prepend(QStringLiteral("./"));
    return hostPart + pathInModule.left(slash + 1) + path;
}

// The arguments before a daemon's argument, it, and those after it; nothing when there is none.
static QStringList withDaemon(const QStringList& before, const QString& daemonArgument,
                              const QStringList& after = QStringList())
{
    return daemonArgument.isEmpty() ? QStringList() : before + QStringList{daemonArgument} + after;
}

QStringList presenceTestArguments(int ipversion, uint port, const QString& server, const QString& service)
{
    return withDaemon(ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=10"), QStringLiteral("-nq"),
                          QStringLiteral("--port=") + QString::number(port)},
                      daemonAddress(server, service));
}

QStringList moduleListArguments(int ipversion, uint port, const QString& server)
{
    // A name of unknown version is left to rsync to resolve.
    return withDaemon(ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=20"),
                          QStringLiteral("--port=") + QString::number(port)},
                      daemonPrefix(server.trimmed()));
}

QStringList listingArguments(int ipversion, uint port, const QString& userAtServer, const QString& path)
{
    return withDaemon(ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=20"),
                          QStringLiteral("--port=") + QString::number(port)},
                      daemonAddress(userAtServer, path));
}

const QString partialFolderName = QStringLiteral(".brevoli-partial");

const QStringList& ownOptions()
{
    // Those of -aXP that keep a file's properties or its part, and the folder of that part.
    static const QStringList own{QStringLiteral("xattrs"), QStringLiteral("perms"),   QStringLiteral("times"),
                                 QStringLiteral("group"),  QStringLiteral("owner"),   QStringLiteral("links"),
                                 QStringLiteral("devices"), QStringLiteral("specials"), QStringLiteral("D"),
                                 QStringLiteral("partial"), QStringLiteral("partial-dir")};
    return own;
}

QString optionText(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The options of Brevoli's own, less those the daemon refuses.
static QStringList ownOptionArguments(const QStringList& refused)
{
    const QString partial = QStringLiteral("partial");
    QStringList leftOut = refused;
    // Without its folder a part would be kept under the file's real name: none is kept.
    if (leftOut.removeAll(QStringLiteral("partial-dir")) > 0 && !leftOut.contains(partial))
        leftOut << partial;
    QStringList arguments;
    if (!leftOut.contains(partial))
        arguments << QStringLiteral("--partial-dir=") + partialFolderName;
    arguments << QStringLiteral("-aXP");
    for (const QString& option : leftOut)
        arguments << QStringLiteral("--no-") + option;
    return arguments;
}

QStringList transferArguments(const TransferRequest& request)
{
    QStringList arguments;
    if (!request.bandwidthLimit.isEmpty())
        arguments << QStringLiteral("--bwlimit=") + request.bandwidthLimit;
    if (request.ipversion == 4 || request.ipversion == 6)
        arguments << '-' + QString::number(request.checkedIpversion);
    arguments << QStringLiteral("--port") << QString::number(request.port) << ownOptionArguments(request.refusedOptions);
    if (request.direction == TransferDirection::Upload) {
        QString target = request.path;
        if (!target.isEmpty() && !target.endsWith('/'))
            target += '/';
        arguments << QStringLiteral("--") << literalLocalName(request.localSource);
        return withDaemon(arguments, daemonAddress(request.hostPart, request.service + '/' + target));
    }
    // Pipes, sockets and devices hold nothing to fetch: none is made in the save folder.
    arguments << QStringLiteral("--no-specials") << QStringLiteral("--no-devices");
    return withDaemon(arguments, daemonAddress(request.hostPart, request.service + '/' + request.path),
                      {request.savePath + '/'});
}

QString literalLocalName(const QString& name)
{
    // A relative name could start with "-" or hold a ":" that makes it a remote address;
    // "./" in front makes it a path. A trailing "/" would send a folder's content alone.
    QString literal = name.startsWith('/') ? name : QStringLiteral("./") + name;
    while (literal.size() > 1 && literal.endsWith('/'))
        literal.chop(1);
    return literal;
}
