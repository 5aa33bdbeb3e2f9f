// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progressreader.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads a run of characters of `allowed` from the front of *text.
template <typename Allowed>
std::string_view takeRun(std::string_view* text, Allowed allowed)
{
    size_t end = 0;
    while (end < text->size() && allowed((*text)[end]))
        ++end;
    const std::string_view run = text->substr(0, end);
    text->remove_prefix(end);
    return run;
}

// Objects, not functions: each run reader is made for its class of characters and inlined.
constexpr auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
constexpr auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
constexpr auto isDigitOrComma = [](char c) { return isDigit(c) || c == ','; };
constexpr auto isPrinted = [](char c) { return static_cast<unsigned char>(c) > ' '; };

// Digits, with rsync's "," between groups; false beyond 18 digits or without any.
bool readCount(std::string_view digits, qint64* value)
{
    qint64 number = 0;
    int seen = 0;
    for (const char c : digits) {
        if (c == ',')
            continue;
        if (!isDigit(c) || ++seen > 18)
            return false;
        number = number * 10 + (c - '0');
    }
    *value = number;
    return seen > 0;
}

bool takeWord(std::string_view* text, std::string_view word)
{
    if (text->substr(0, word.size()) != word)
        return false;
    text->remove_prefix(word.size());
    return true;
}

// "(xfr#N, to-chk=K/M)" or "(xfr#N, ir-chk=K/M)".
bool readCounters(std::string_view text, ProgressPiece* update)
{
    qint64 transferred = 0;
    if (!takeWord(&text, "(xfr#") || !readCount(takeRun(&text, isDigit), &transferred) || !takeWord(&text, ", "))
        return false;
    const bool listComplete = takeWord(&text, "to-chk=");
    if (!listComplete && !takeWord(&text, "ir-chk="))
        return false;
    qint64 toCheck = 0;
    qint64 known = 0;
    if (!readCount(takeRun(&text, isDigit), &toCheck) || !takeWord(&text, "/")
        || !readCount(takeRun(&text, isDigit), &known) || !takeWord(&text, ")") || toCheck > known)
        return false;
    update->completes = true;
    update->toCheck = toCheck;
    update->known = known;
    update->listComplete = listComplete;
    return true;
}

// An update that says nothing of a file's end: what it tells, the next update tells anew.
bool withoutCounters(std::string_view update)
{
    return update.find('(') == std::string_view::npos;
}

// Reads an update of the bar into *progress; false, and nothing changed, if it cannot be read.
bool applyUpdate(std::string_view piece, TransferProgress* progress)
{
    ProgressPiece update;
    if (!parseProgressPiece(piece, &update))
        return false;
    progress->changed = true;
    progress->currentPercent = update.percent;
    progress->speed.assign(update.speed);
    if (!update.completes) {
        progress->currentBytes = update.bytes;
        return true;
    }
    progress->bytesDone += update.bytes;
    progress->currentBytes = 0;
    progress->filesDone = update.known - update.toCheck;
    progress->filesKnown = update.known;
    progress->listComplete = update.listComplete;
    progress->folder = progress->folder || update.known > 1;
    return true;
}

// "receiving file list" when fetching, "sending file list" when uploading, either maybe incremental.
bool announcesFileList(std::string_view piece)
{
    return piece == "receiving file list" || piece == "receiving incremental file list"
        || piece == "sending file list" || piece == "sending incremental file list";
}

// One piece of the output, between two line ends or carriage returns.
void readTransferPiece(std::string_view piece, TransferProgress* progress)
{
    // Before the file list only the daemon's greeting comes.
    if (!progress->fileListStarted) {
        progress->fileListStarted = !progress->afterCarriageReturn && announcesFileList(piece);
        return;
    }
    std::string_view rest = piece;
    takeRun(&rest, isBlank);
    if (rest.empty())
        return;
    if (progress->afterCarriageReturn) {
        applyUpdate(piece, progress);
        return;
    }
    // A name: rsync prints it on a line of its own.
    progress->currentName.assign(piece);
    progress->currentBytes = 0;
    progress->currentPercent = 0;
    progress->speed.clear();
    progress->changed = true;
}

} // namespace

bool parseProgressPiece(std::string_view piece, ProgressPiece* update)
{
    ProgressPiece read;
    takeRun(&piece, isBlank);
    if (!readCount(takeRun(&piece, isDigitOrComma), &read.bytes) || takeRun(&piece, isBlank).empty())
        return false;
    const std::string_view percent = takeRun(&piece, isDigit);
    if (percent.empty() || percent.size() > 3 || !takeWord(&piece, "%") || takeRun(&piece, isBlank).empty())
        return false;
    for (const char digit : percent)
        read.percent = read.percent * 10 + (digit - '0');
    read.percent = qMin(read.percent, 100);
    read.speed = takeRun(&piece, isPrinted);
    if (read.speed.empty() || takeRun(&piece, isBlank).empty() || takeRun(&piece, isPrinted).empty())
        return false;
    // The counters come after the time, on a file's last update only.
    takeRun(&piece, isBlank);
    if (!piece.empty())
        readCounters(piece, &read);
    *update = read;
    return true;
}

namespace {

// The line ends and carriage returns of a text, in order. Each kind is looked for with
// memchr, which reads many characters at a time.
class PieceEnds
{
public:
    explicit PieceEnds(std::string_view text)
        : text(text)
        , lineEnd(find('\n', 0))
        , carriageReturn(find('\r', 0))
    {
    }

    // The next end, or npos.
    size_t next()
    {
        if (lineEnd < carriageReturn) {
            const size_t end = lineEnd;
            lineEnd = find('\n', end + 1);
            return end;
        }
        const size_t end = carriageReturn;
        if (end != std::string_view::npos)
            carriageReturn = find('\r', end + 1);
        return end;
    }

private:
    size_t find(char c, size_t from) const
    {
        if (from >= text.size())
            return std::string_view::npos;
        const void* at = std::memchr(text.data() + from, c, text.size() - from);
        return at ? size_t(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
    }

    std::string_view text;
    size_t lineEnd;
    size_t carriageReturn;
};

// Of updates in a row, separated by '\r', the last that can be read is applied.
void applyLastReadable(std::string_view updates, TransferProgress* progress)
{
    for (;;) {
        const size_t cut = updates.rfind('\r');
        if (applyUpdate(cut == std::string_view::npos ? updates : updates.substr(cut + 1), progress)
            || cut == std::string_view::npos)
            return;
        updates = updates.substr(0, cut);
    }
}

} // namespace

void readTransferOutput(QByteArray* pending, TransferProgress* progress)
{
    const std::string_view text(pending->constData(), size_t(pending->size()));
    PieceEnds ends(text);
    size_t start = 0;
    // Updates of a file's bar that a later one of the same read replaces are only read if
    // what follows them is no update after all.
    size_t heldFrom = std::string_view::npos;
    size_t heldTo = 0;
    const auto applyHeld = [&] {
        if (heldFrom != std::string_view::npos)
            applyLastReadable(text.substr(heldFrom, heldTo - heldFrom), progress);
        heldFrom = std::string_view::npos;
    };
    for (size_t end = ends.next(); end != std::string_view::npos; end = ends.next()) {
        const std::string_view piece = text.substr(start, end - start);
        const bool update = progress->fileListStarted && progress->afterCarriageReturn;
        if (update && text[end] == '\r' && withoutCounters(piece)) {
            heldFrom = std::min(heldFrom, start);
            heldTo = end;
        } else if (update && heldFrom != std::string_view::npos && applyUpdate(piece, progress)) {
            heldFrom = std::string_view::npos;
        } else {
            applyHeld();
            readTransferPiece(piece, progress);
        }
        progress->afterCarriageReturn = text[end] == '\r';
        start = end + 1;
    }
    applyHeld();
    pending->remove(0, int(start));
}
