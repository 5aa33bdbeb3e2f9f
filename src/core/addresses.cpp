// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "addresses.h"

#include "trace.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

#include <algorithm>

// True only for non-empty text made wholly of digits of the base whose value is at most maximum.
// The explicit digit check refuses "+1" or " 1" whatever toUInt would make of them.
static bool isNumberInBase(const QString& text, int base, uint maximum)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // isDigit() alone would also pass non-ASCII digits, so decimal digits are held to the
        // ASCII range.
        const bool digit = base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : c.isDigit() && c.unicode() < 128;
        if (!digit)
            return false;
    }
    bool ok = false;
    // ok is false when the number overflows uint, as "99999999999" does, so such a byte is refused
    // as well.
    const uint value = text.toUInt(&ok, base);
    return ok && value <= maximum;
}

int whatIpVersion(QString server)
{
    TRACE("ipVersion of server at " + server);
    // A colon can only belong to an IPv6 literal here, so text with one is IPv6 or nothing; the
    // dotted check below is never tried for it.
    if (server.contains(':')) {
        // Every standard form of an IPv6 address: shortened, with an embedded IPv4 part or a zone.
        const QHostAddress address(server);
        if (address.protocol() != QAbstractSocket::IPv6Protocol)
            return 0;
        TRACE("Address is Ip V6");
        return 6;
    }
    const QStringList bytes = server.split('.');
    if (bytes.size() != 4)
        return 0;
    for (const QString& byte : bytes)
        if (!isNumberInBase(byte, 10, 255))
            return 0;
    TRACE("Address is ip V4");
    return 4;
}

QString plainServer(const QString& typed)
{
    const QString server = typed.trimmed();
    // Only text that both opens with '[' and closes with ']' is unwrapped; a lone "[" is returned
    // unchanged.
    if (server.size() < 2 || !server.startsWith('[') || !server.endsWith(']'))
        return server;
    const QString inside = server.mid(1, server.size() - 2);
    // Brackets are dropped only around a real IPv6 address with no further brackets inside, so
    // "[host]" and "[[::1]]" keep theirs.
    const bool address = !inside.contains('[') && !inside.contains(']')
        && QHostAddress(inside).protocol() == QAbstractSocket::IPv6Protocol;
    return address ? inside : server;
}

int systemResolverIpVersion(const QString& server)
{
    // QHostInfo::fromName blocks until the resolver answers, so the caller waits for the lookup.
    const QList<QHostAddress> addresses = QHostInfo::fromName(server.trimmed()).addresses();
    auto has = [&](QAbstractSocket::NetworkLayerProtocol protocol) {
        return std::any_of(addresses.begin(), addresses.end(),
                           [&](const QHostAddress& address) { return address.protocol() == protocol; });
    };
    // IPv4 is tested first, so a name with both kinds of address gives 4, whatever order the
    // resolver listed them in.
    return has(QAbstractSocket::IPv4Protocol) ? 4 : has(QAbstractSocket::IPv6Protocol) ? 6 : 0;
}

bool looksLikeOption(const QString& server)
{
    // dig also reads "+..." as a query option and "@..." as the name server to ask.
    const QString text = server.trimmed();
    // Only the first character after trimming counts, so " -x" is treated as an option too.
    return text.startsWith('-') || text.startsWith('+') || text.startsWith('@');
}

uint ipVersionFromDigAnswer(const QString& piece, QString* address)
{
    // One answer section per query (A, then AAAA), each complete once its query's ";; Query"
    // line has come. Aliases (CNAME) and other records are passed over to the first address.
    const QLatin1String marker(";; ANSWER SECTION:");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each marker is read up to the next ";; Query" line after it. If that line has not arrived
    // yet, the whole search ends with 0, even when a later marker exists.
    for (int at = piece.indexOf(marker); at >= 0; at = piece.indexOf(marker, at + marker.size())) {
        const int start = at + marker.size();
        const int queryPos = piece.indexOf(QLatin1String(";; Query"), start);
        if (queryPos < 0)
            return 0;
        const QStringList records = piece.mid(start, queryPos - start).split('\n', Qt::SkipEmptyParts);
        for (const QString& record : records) {
            const QStringList fields = record.split(blanks, Qt::SkipEmptyParts);
            // A record line splits into name, TTL, class, type and data; blank or shorter lines
            // are passed over.
            if (fields.size() < 5)
                continue;
            const uint version = fields[3] == QLatin1String("A") ? 4 : fields[3] == QLatin1String("AAAA") ? 6 : 0;
            if (version == 0)
                continue;
            TRACE("ip Address is => " + fields[4]);
            if (address)
                *address = fields[4];
            return version;
        }
    }
    return 0;
}

QStringList digArguments(const QString& server)
{
    const QString name = server.trimmed();
    // The name comes twice because each query in dig's argument list names its own domain; the A
    // query comes first, and ipVersionFromDigAnswer relies on that order.
    return {name, QStringLiteral("A"), name, QStringLiteral("AAAA")};
}
