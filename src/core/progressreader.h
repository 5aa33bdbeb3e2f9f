// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PROGRESSREADER_H
#define PROGRESSREADER_H

// rsync's progress output, read as it comes.

#include <QByteArray>

#include <string>
#include <string_view>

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

#endif // PROGRESSREADER_H
