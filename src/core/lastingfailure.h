// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LASTINGFAILURE_H
#define LASTINGFAILURE_H

#include <QString>

struct TransferFacts;

// A failure that running the transfer again cannot mend, in plain words (translated): the
// module refuses that direction or is not there, the item is gone or unreadable where it is
// sent from, or no space is left where it goes. Empty when another attempt may go through.
QString lastingFailureText(const TransferFacts& facts);

#endif // LASTINGFAILURE_H
