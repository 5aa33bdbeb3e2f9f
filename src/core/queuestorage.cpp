// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuestorage.h"

#include <QSettings>

static const QString queueArray = QStringLiteral("Queue");
static const QString oldQueueGroup = QStringLiteral("Downloads");

static QString stateName(EntryState state)
{
    return state == EntryState::Paused ? QStringLiteral("paused")
        : state == EntryState::Failed  ? QStringLiteral("failed")
                                       : QStringLiteral("waiting");
}

static EntryState stateFromName(const QString& name)
{
    return name == QLatin1String("paused") ? EntryState::Paused
        : name == QLatin1String("failed")  ? EntryState::Failed
                                           : EntryState::Waiting;
}

static const QString queuePausedKey = QStringLiteral("QueuePaused");

void removeStoredQueue(QSettings& settings)
{
    settings.remove(queueArray);
    settings.remove(oldQueueGroup);
    settings.remove(queuePausedKey);
}

void writeQueuePaused(QSettings& settings, bool paused)
{
    if (paused)
        settings.setValue(queuePausedKey, true);
    else
        settings.remove(queuePausedKey);
}

bool readQueuePaused(QSettings& settings)
{
    return settings.value(queuePausedKey, false).toBool();
}

void writeQueue(QSettings& settings, const QVector<QueueEntry>& entries)
{
    removeStoredQueue(settings);
    settings.beginWriteArray(queueArray, entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QueueEntry& entry = entries[i];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("path"), entry.path);
        settings.setValue(QStringLiteral("server"), entry.server);
        settings.setValue(QStringLiteral("port"), entry.port);
        settings.setValue(QStringLiteral("module"), entry.service);
        settings.setValue(QStringLiteral("ipversion"), entry.ipversion);
        settings.setValue(QStringLiteral("user"), entry.user);
        settings.setValue(QStringLiteral("loginKnown"), entry.loginKnown);
        const bool upload = entry.direction == TransferDirection::Upload;
        settings.setValue(QStringLiteral("direction"), upload ? QStringLiteral("upload") : QStringLiteral("download"));
        if (upload)
            settings.setValue(QStringLiteral("local"), entry.localSource);
        settings.setValue(QStringLiteral("state"), stateName(entry.state));
        settings.setValue(QStringLiteral("size"), entry.size);
        settings.setValue(QStringLiteral("failure"), entry.failure);
    }
    settings.endArray();
}

// Whether a stored entry can be run: a download names its item, an upload its local
// source (its target may be the module's root); both name a server and module.
static bool readDirection(QSettings& settings, QueueEntry* entry)
{
    const QString direction = settings.value(QStringLiteral("direction")).toString();
    if (direction == QLatin1String("upload")) {
        entry->direction = TransferDirection::Upload;
        entry->localSource = settings.value(QStringLiteral("local")).toString();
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
    const int size = settings.beginReadArray(queueArray);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        QueueEntry entry;
        entry.path = settings.value(QStringLiteral("path")).toString();
        entry.server = settings.value(QStringLiteral("server")).toString();
        entry.service = settings.value(QStringLiteral("module")).toString();
        const uint port = settings.value(QStringLiteral("port")).toUInt();
        entry.port = port <= 65535 ? port : 0;
        const int ipversion = settings.value(QStringLiteral("ipversion")).toInt();
        entry.ipversion = ipversion == 4 || ipversion == 6 ? ipversion : 0;
        entry.user = settings.value(QStringLiteral("user")).toString();
        entry.loginKnown = settings.value(QStringLiteral("loginKnown"), false).toBool();
        entry.state = stateFromName(settings.value(QStringLiteral("state")).toString());
        bool sizeRead = false;
        const qint64 size = settings.value(QStringLiteral("size")).toLongLong(&sizeRead);
        entry.size = sizeRead && size >= 0 ? size : -1;
        if (entry.state == EntryState::Failed)
            entry.failure = settings.value(QStringLiteral("failure")).toString();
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
    settings.beginGroup(oldQueueGroup);
    const int rows = settings.value(QStringLiteral("rows")).toInt();
    for (int i = 0; i < rows; ++i) {
        QueueEntry entry;
        if (parseQueueEntry(settings.value(QString::number(i)).toString(), &entry)) {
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
    return settings.childGroups().contains(queueArray) ? readQueueArray(settings) : readQueueTexts(settings);
}

bool hasStoredQueue(QSettings& settings)
{
    return !readQueue(settings).isEmpty();
}
