// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FUZZERS_H
#define FUZZERS_H

#include <QByteArray>

#include <vector>

// One check per parser of src/core. Each hands the bytes to its parser the way the
// program does (decoded as UTF-8, cut into lines where the program reads lines) and
// aborts with a message on stderr when a property of the result does not hold.
namespace fuzz {

void digAnswer(const QByteArray& data);
void moduleLine(const QByteArray& data);
// As lines of a listing, and as one real name that rsync prints in a listing line.
void listingLine(const QByteArray& data);
// Both as a size field of a listing and as any text (which the function cuts at commas).
void displaySize(const QByteArray& data);
void progress(const QByteArray& data);
// As a stored entry, and as path, server and module (separated by NUL bytes) to store.
void queueEntry(const QByteArray& data);
// As a child's output that rsync and the daemon may have spoken in.
void complaint(const QByteArray& data);
// As a failed transfer's standard error, with the exit codes rsync ends such a failure with.
void transferEnd(const QByteArray& data);

// As a server typed, a login and a module (separated by NUL bytes), made into rsync's arguments.
void serverAddress(const QByteArray& data);

using Check = void (*)(const QByteArray& data);
struct Target {
    const char* name; // also the name of its corpus folder and of its fuzz_<name> executable
    Check check;
};
const std::vector<Target>& targets();
// nullptr for an unknown name
Check target(const char* name);

} // namespace fuzz

#endif // FUZZERS_H
