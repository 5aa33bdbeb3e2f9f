// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIGOUTPUT_H
#define DIGOUTPUT_H

#include <QString>
#include <QStringList>

// Standard output of dig 9.18 for one lookup, shaped as it prints it: header, question,
// then an answer section with the given record lines (none: no answer section at all).
inline QString digOutput(const QString& name, const QStringList& answerRecords)
{
    QString text = QStringLiteral("\n; <<>> DiG 9.18.49-1~deb12u3-Debian <<>> -t A -t AAAA %1\n"
                                  ";; global options: +cmd\n"
                                  ";; Got answer:\n"
                                  ";; ->>HEADER<<- opcode: QUERY, status: %2, id: 51234\n"
                                  ";; flags: qr rd ra; QUERY: 1, ANSWER: %3, AUTHORITY: 0, ADDITIONAL: 1\n\n"
                                  ";; OPT PSEUDOSECTION:\n"
                                  "; EDNS: version: 0, flags:; udp: 1232\n"
                                  ";; QUESTION SECTION:\n"
                                  ";%1.\t\t\tIN\tA\n\n")
                       .arg(name, answerRecords.isEmpty() ? QStringLiteral("NXDOMAIN") : QStringLiteral("NOERROR"))
                       .arg(answerRecords.size());
    if (!answerRecords.isEmpty())
        text += QStringLiteral(";; ANSWER SECTION:\n") + answerRecords.join('\n') + QStringLiteral("\n\n");
    return text + QStringLiteral(";; Query time: 3 msec\n"
                                 ";; SERVER: 127.0.0.53#53(127.0.0.53) (UDP)\n"
                                 ";; WHEN: Wed Dec 16 10:56:15 UTC 2026\n"
                                 ";; MSG SIZE  rcvd: 58\n\n");
}

// One record line as dig prints it: name, time to live, class, type, data, tab-separated.
inline QString digRecord(const QString& name, const QString& type, const QString& data)
{
    return name + QStringLiteral(".\t\t300\tIN\t") + type + '\t' + data;
}

#endif // DIGOUTPUT_H
