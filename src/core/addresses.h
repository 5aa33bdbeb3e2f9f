// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef ADDRESSES_H
#define ADDRESSES_H

// Server addresses: literal ones, and what dig answers about names.

#include <QString>
#include <QStringList>

// A server as it is typed, stored and shown: without the blanks around it, and an IPv6
// address without the brackets that URLs write around it ("[::1]" is "::1"). One server has
// one form, whichever way it was typed.
QString plainServer(const QString& typed);
// 4 or 6 for a literal address of that version, 0 for anything else (a name).
int whatIpVersion(QString server);
// The version of the first address the system resolver (hosts file, mDNS, DNS) gives; 0 for none.
int systemResolverIpVersion(const QString& server);
// A server text that rsync or dig would read as an option (or dig as its name server).
bool looksLikeOption(const QString& server);

// dig's standard output: 4 when the first address record of its answers is A, 6 for AAAA,
// 0 when no complete answer holds one. The record's address goes to *address.
uint ipVersionFromDigAnswer(const QString& piece, QString* address = nullptr);
// dig's arguments for the A and the AAAA records of a name.
QStringList digArguments(const QString& server);

#endif // ADDRESSES_H
