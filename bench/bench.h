// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BENCH_BENCH_H
#define BENCH_BENCH_H

// Brevoli's window and a local daemon with the data sets, and each row of the table measured
// on them: Brevoli's side through the window's real parts, the rsync client alone on the
// same work.
#include "mainwindow.h"
#include "measure.h"
#include "queueentry.h"
#include "rsynccommand.h"
#include "testsupport.h"
#include "windowdriver.h"

#include <QGuiApplication>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class QueueModel;
class QueueRunner;
class RemoteTree;

// On an X server of its own, rather than offscreen.
inline bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class Bench
{
public:
    int runs = 5;

    Bench();
    ~Bench();

    // The rows, each with its data set; the names are those of --only.
    void moduleList();
    void listing(const QString& module, int entries, double target, bool withMemory);
    struct Expected {
        qint64 bytes = 0;
        int files = 0;
        double wallTarget = 0;
        double cpuTarget = 0;    // 0 for none
        double windowTarget = 0; // on X: the longest unanswered time, in ms; 0 for none
    };
    // Brevoli against the rsync client alone on one data set, in one direction. On X the
    // transfer is started through the X server, else through the window's methods.
    void transfer(const QString& work, TransferDirection direction, const QString& path, const Expected& expected);
    void startup();
    void queue();
    // The longest time the window's event loop does not run (the window neither paints nor
    // answers) during three waits: a queue of 20 small files behind a slow one, with the
    // real pause between transfers; a listing of 100,000 entries; the module list of a
    // server that accepts and never answers (the whole bounded wait).
    void responsiveness();

private:
    static inline const QString host = QStringLiteral("127.0.0.1");

    // ---------------------------------------------------------------- the data, the window, its queue
    bool startDataDaemon();
    QString saveFolder() const { return work.filePath(QStringLiteral("save")); }
    static void emptyFolder(const QString& folder);
    void clearSaveFolder() { emptyFolder(saveFolder()); }
    // The server's port and the modules' save folder, stored as the window stores them.
    void storeServer(quint16 port, const QStringList& modules);
    // The module the window browses, with its save folder, which listings compare their rows with.
    void browse(const QString& module);
    QueueRunner* runner() const { return windowdriver::runnerOf(window); }
    QueueModel* queueModel() const { return runner()->queue(); }
    RemoteTree* tree() const { return windowdriver::remoteTreeOf(window); }
    // A download from the daemon's module, at the bench's address.
    static QueueEntry download(const QString& path, const QString& module, uint port);
    // Appended to the queue as a row, without starting anything; its row.
    QPersistentModelIndex queueRow(const QueueEntry& entry);
    // Started at once by the queue's runner, as it starts the head of the queue.
    void startRun(const QueueEntry& entry, const QPersistentModelIndex& row = QPersistentModelIndex());
    // The running transfer stopped as the user stops it, until its end is handled.
    void stopTransfer();
    // The queue emptied, and so stored.
    void clearQueue();
    // Runs the two sides alternately after one warm-up of each. The third, when given, is
    // the rsync client alone writing into a pipe that is read and dropped: what any reader
    // of its output costs it at the least.
    void alternate(const std::function<void()>& brevoliRun, const std::function<void()>& rsyncAlone,
                   const std::function<void()>& rsyncIntoPipe = {});
    std::vector<double> pairRatios(const std::vector<double>& top, const std::vector<double>& bottom) const;
    void wallRow(const QString& work, double target, const QString& memory = QString());
    // Commands to a perf control fifo, when one is named.
    static void profiler(const char* command);
    // Before a measurement: deferred deletions done, freed memory returned, peak reset.
    void settle(bool keepTree = false);


    // ---------------------------------------------------------------- transfers (transfers.cpp)
    // What an upload sends: a file or folder of the data module, from its place on disk.
    QString localSource(const QString& path) const { return data.modulePath(QStringLiteral("files")) + '/' + path; }
    // The folder a transfer's data arrives in: the save folder, or the upload's target folder
    // on the daemon.
    QString arrivalFolder(TransferDirection direction) const;
    TransferRequest transferRequest(const QString& path, TransferDirection direction) const;
    // Queues one entry and lets the window transfer it, until its completion is handled.
    void brevoliTransfer(const QString& path);
    struct Arrived {
        qint64 bytes = 0;
        int files = 0;
    };
    static Arrived arrived(const QString& folder);
    // Brevoli's side of one run, to the end of its handling. `start` is marked again when the
    // key that queues a download reaches the window, or when an upload is queued (after its
    // chooser and its question). On X and `pinged`, returns the longest ping unanswered from
    // then on, in ms; else NAN.
    double brevoliRun(TransferDirection direction, const QString& path, Moment* start, bool pinged);
    bool waitForQueueEnd();
    // Through the window's own upload method, the module browsed, its question answered by a timer.
    double uploadOffscreen(const QString& source, Moment* start);

    // ---------------------------------------------------------------- through the X server (throughx.cpp)
    // As a user does: the server and port typed, Connect, a click on the module, until one
    // of its rows is listed.
    bool openModuleThroughX(const QString& module, const QString& shownRow);
    // The row made current with the keyboard: the tree focused by a click below its rows,
    // Home, then the name's first letters.
    bool selectRowThroughX(const QString& name);
    // The row made current through the X server, and the pings measured.
    bool readyThroughX(const QString& row, PingProbe* probe);
    // Keys typed to the window, then the wait for what they queue (within queuedWithinMs),
    // `queued` called, and the wait for the end of its handling; false when either did not come.
    bool transferByKeys(const QString& keys, int queuedWithinMs, const std::function<void()>& queued = {});
    // Queues the row with Ctrl+D and waits for the transfer's end, with the window's pings
    // measured from the moment the key reaches the window (not from xdotool's own start).
    double queueThroughX(const QString& name, Moment* start, bool pinged);
    // As a person uploads: the target folder's row reached with the keyboard, the action's
    // key, the path typed into the chooser, the question answered with a click, all through
    // the X server. Time and pings count from the moment the upload is queued.
    double uploadThroughX(const QString& source, Moment* start, bool pinged);

    // ---------------------------------------------------------------- responsiveness (responsiveness.cpp)
    double queueGap(const testsupport::RsyncDaemon& daemon, const QStringList& small, double* total);
    double listingGap(const testsupport::RsyncDaemon& daemon);
    double moduleListGap(quint16 silentPort);

    QTemporaryDir work;
    testsupport::RsyncDaemon data;
    // Uploads go into a folder of a writable module.
    const QString uploadModule = QStringLiteral("incoming");
    const QString uploadFolder = QStringLiteral("received");
    bool dataStarted = false;
    MainWindow window;
    int defaultPauseMs = 0;
    long baseRss = 0;
    std::vector<double> brevoliSamples;
    std::vector<double> rsyncSamples;
    std::vector<double> pipeSamples;
};

#endif // BENCH_BENCH_H
