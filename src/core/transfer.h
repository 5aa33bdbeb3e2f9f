// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRANSFER_H
#define TRANSFER_H

#include "progressreader.h"
#include "queueentry.h"
#include "transferend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

class TransferProcess;

// What a transfer's command line takes besides its entry.
struct TransferOptions {
    QString bandwidthLimit; // "" for none, else number and unit letter
    // Options of Brevoli's own that the entry's module refuses.
    QStringList refusedOptions;
};

// One rsync transfer at a time, a download or an upload as its entry says: its output read
// as it comes, stopped on request without waiting for rsync, and its end told once.
class Transfer : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Running, Stopping };

    explicit Transfer(QObject* parent = nullptr);
    // A transfer still running is stopped as stop() does, but waited for here: nothing is
    // told of its end any more.
    ~Transfer() override;

    // Starts when idle; the password reaches rsync through its environment only.
    void start(const QueueEntry& entry, const QString& savePath, const QString& password,
               const TransferOptions& options);
    // Asks rsync to end, and kills it if it has not within stopWaitMs(); returns at once.
    // When idle, the reason is only recorded.
    void stop(StopReason reason);
    int stopWaitMs() const { return m_stopWaitMs; }
    void setStopWaitMs(int ms) { m_stopWaitMs = ms; }

    State state() const { return m_state; }
    // Of the running transfer, else of the last one.
    const QueueEntry& entry() const { return m_entry; }
    const QString& savePath() const { return m_savePath; }
    const TransferProgress& progress() const { return m_progress; }
    StopReason stopReason() const { return m_stopReason; }
    qint64 elapsedMs() const;
    // rsync's, 0 when none runs.
    qint64 processId() const;
    // How many transfers were started: tells one run from the next.
    quint64 runs() const { return m_runs; }

signals:
    // New output changed the progress.
    void progressed();
    // Once per start, after rsync has ended or could not be started; the transfer is idle then.
    void ended(const TransferFacts& facts);

private:
    void readOutput();
    void stopWaitOver();
    void processEnded(int exitCode, QProcess::ExitStatus exitStatus);
    TransferFacts endFacts(int exitCode, bool crashed);
    void releaseProcess();

    State m_state = State::Idle;
    QueueEntry m_entry;
    QString m_savePath;
    QPointer<TransferProcess> m_process;
    StopReason m_stopReason = StopReason::None;
    TransferProgress m_progress;
    QElapsedTimer m_clock;
    // Output after its last line end or carriage return, completed by the next read.
    QByteArray m_pendingOutput;
    int m_stopWaitMs = 30000;
    QTimer m_stopWait;
    quint64 m_runs = 0;
};

#endif // TRANSFER_H
