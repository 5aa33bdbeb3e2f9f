// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRANSFERPROCESS_H
#define TRANSFERPROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QTimer>

class QSocketNotifier;

// The rsync client of a transfer, with its standard output read at a bounded rate. On a
// folder of small files rsync prints thousands of pieces a second, and waking for each of
// them cost more than the transfer itself. Its standard output therefore goes to a pipe of
// this object's own: outputReady() is emitted when output arrives, then at most once per
// readIntervalMs, and readOutput() takes what has come. When the process ends, outputReady()
// is emitted once more for what is left, before finished() reaches anyone else.
class TransferProcess : public QProcess
{
    Q_OBJECT
public:
    static constexpr int readIntervalMs = 250;

    explicit TransferProcess(QObject* parent);
    ~TransferProcess() override;

    QByteArray readOutput();

signals:
    void outputReady();

protected:
    void setupChildProcess() override;

private:
    void outputArrived();
    void closeWriteEnd();
    void stopWatching();
    void processEnded();

    int readEnd = -1;
    int writeEnd = -1;
    QSocketNotifier* notifier = nullptr;
    bool ended = false;
    QTimer pause;
};

#endif // TRANSFERPROCESS_H
