// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuestorage.h"

#include "settingskeys.h"

#include <QSettings>

namespace key = settingskey::entry;

// Keeps the transfer queue in the settings and reads it back. writeQueue clears every stored form,
// then writes each entry as one element of an array, with its state as a name. readQueue reads
// that array when its group exists, else the older list of row texts parsed by parseQueueEntry.
// Reading drops entries that cannot run and turns out-of-range port, IP version and size values
// into their "unknown" value. The paused flag of the whole queue sits beside the array and is
// stored only while true.
static QString stateName(EntryState state)
{
    // Any other state, such as a running entry's, is stored as "waiting", so a restored queue
    // finds it waiting again.
    return state == EntryState::Paused ? QStringLiteral("paused")
        : state == EntryState::Failed  ? QStringLiteral("failed")
                                       : QStringLiteral("waiting");
}

static EntryState stateFromName(const QString& name)
{
    // A missing or unknown name reads as Waiting.
    return name == QLatin1String("paused") ? EntryState::Paused
        : name == QLatin1String("failed")  ? EntryState::Failed
                                           : EntryState::Waiting;
}

void removeStoredQueue(QSettings& settings)
{
    // The older text form goes too, so a queue once written as an array is never read again from
    // its texts.
    settings.remove(settingskey::queue);
    settings.remove(settingskey::oldQueue);
    settings.remove(settingskey::queuePaused);
}

void writeQueuePaused(QSettings& settings, bool paused)
{
    // With the key removed rather than set to false, readQueuePaused's default gives the same
    // answer.
    if (paused)
        settings.setValue(settingskey::queuePaused, true);
    else
        settings.remove(settingskey::queuePaused);
}

bool readQueuePaused(QSettings& settings)
{
    return settings.value(settingskey::queuePaused, false).toBool();
}

void writeQueue(QSettings& settings, const QVector<QueueEntry>& entries)
{
    // Clearing first drops stale elements when the queue shrank (5 stored, 3 written). It also
    // drops the paused flag, so writeQueuePaused has to come after this call.
    removeStoredQueue(settings);
    settings.beginWriteArray(settingskey::queue, entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QueueEntry& entry = entries[i];
        settings.setArrayIndex(i);
        settings.setValue(key::path, entry.path);
        settings.setValue(key::server, entry.server);
        settings.setValue(key::port, entry.port);
        settings.setValue(key::module, entry.service);
        settings.setValue(key::ipVersion, entry.ipversion);
        settings.setValue(key::user, entry.user);
        settings.setValue(key::loginKnown, entry.loginKnown);
        const bool upload = entry.direction == TransferDirection::Upload;
        settings.setValue(key::direction, upload ? QStringLiteral("upload") : QStringLiteral("download"));
        if (upload)
            settings.setValue(key::local, entry.localSource);
        settings.setValue(key::state, stateName(entry.state));
        settings.setValue(key::size, entry.size);
        // Written for every entry but read back only for a failed one.
        settings.setValue(key::failure, entry.failure);
    }
    settings.endArray();
}

// Whether a stored entry can be run: a download names its item, an upload its local
// source (its target may be the module's root); both name a server and module.
static bool readDirection(QSettings& settings, QueueEntry* entry)
{
    const QString direction = settings.value(key::direction).toString();
    if (direction == QLatin1String("upload")) {
        entry->direction = TransferDirection::Upload;
        entry->localSource = settings.value(key::local).toString();
        if (entry->localSource.isEmpty())
            return false;
    } else if (direction != QLatin1String("download") || entry->path.isEmpty()) {
        return false;
    }
    return !entry->server.isEmpty() && !entry->service.isEmpty();
}

// Entries without a path (or local source), server or module, or of another direction, are left out.
static QVector<QueueEntry> readQueueArray(QSettings& settings)
{
    QVector<QueueEntry> entries;
    const int size = settings.beginReadArray(settingskey::queue);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        QueueEntry entry;
        entry.path = settings.value(key::path).toString();
        entry.server = settings.value(key::server).toString();
        entry.service = settings.value(key::module).toString();
        const uint port = settings.value(key::port).toUInt();
        // A port above 65535 (70000, say) reads as 0, the same as a port not stored.
        entry.port = port <= 65535 ? port : 0;
        const int ipversion = settings.value(key::ipVersion).toInt();
        // Anything but 4 or 6 reads as 0: the version is left to be found before the entry starts.
        entry.ipversion = ipversion == 4 || ipversion == 6 ? ipversion : 0;
        entry.user = settings.value(key::user).toString();
        entry.loginKnown = settings.value(key::loginKnown, false).toBool();
        entry.state = stateFromName(settings.value(key::state).toString());
        bool sizeRead = false;
        const qint64 size = settings.value(key::size).toLongLong(&sizeRead);
        // A size that is missing, not a number, or negative reads as -1; a size of 0 is kept.
        entry.size = sizeRead && size >= 0 ? size : -1;
        if (entry.state == EntryState::Failed)
            entry.failure = settings.value(key::failure).toString();
        if (readDirection(settings, &entry))
            entries << entry;
    }
    settings.endArray();
    return entries;
}

// Rows that cannot be read (cut short, missing) are left out; the others keep their order.
static QVector<QueueEntry> readQueueTexts(QSettings& settings)
{
    QVector<QueueEntry> entries;
    settings.beginGroup(settingskey::oldQueue);
    // No row count stored means 0 rows, and nothing is read.
    const int rows = settings.value(settingskey::oldQueueRows).toInt();
    for (int i = 0; i < rows; ++i) {
        QueueEntry entry;
        if (parseQueueEntry(settings.value(settingskey::oldQueueRow(i)).toString(), &entry)) {
            // The text form carries no port and no login state: port 0 and loginKnown false mark
            // both as still to be found.
            entry.port = 0;
            entry.loginKnown = false;
            entries << entry;
        }
    }
    settings.endGroup();
    return entries;
}

QVector<QueueEntry> readQueue(QSettings& settings)
{
    // The texts are read only while no array group exists.
    return settings.childGroups().contains(settingskey::queue) ? readQueueArray(settings) : readQueueTexts(settings);
}

bool hasStoredQueue(QSettings& settings)
{
    // Reads and filters the whole queue, so a store whose entries are all unreadable counts as
    // having none.
    return !readQueue(settings).isEmpty();
}
