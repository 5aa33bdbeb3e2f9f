// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of Brevoli's own code path against the rsync client alone.
//
// Every measurement runs the window's real methods (offscreen, window shown) against a
// local rsync daemon, and the rsync client alone with the same command line on the same
// work, alternately, in the same run. Ratios are the median of the per-pair ratios.
// The data sets are generated into a temp folder. Run it through tests/run-isolated.sh
// (scripts/bench.sh does), never in the user's own HOME.
//
// Usage: brevoli_bench [--runs N] [--only NAME[,NAME...]]
//   names: modules, listing, small-listing, file, folder, tree, names, upload, startup, queue,
//   responsiveness
// On an X server (run-isolated.sh with BREVOLI_TEST_X11=1) the transfers are queued as a
// user does, through the server: the module picked with a click, the row reached with the
// keyboard and queued with the tree's Download key; an upload started with its action's key
// into the folder row reached so, the chooser typed and the question answered through the
// server. How long the window leaves a window manager's ping unanswered meanwhile is measured
// from outside by bench_xping; for a transfer, in runs of their own, apart from those that
// measure its time and CPU.
// To profile Brevoli's side only, start perf disabled with a control fifo and name the
// fifo in BENCH_PERF_CONTROL: the Brevoli runs enable it, e.g.
//   mkfifo /tmp/ctl; BENCH_PERF_CONTROL=/tmp/ctl perf record -D -1 --control fifo:/tmp/ctl -- \
//       sh tests/run-isolated.sh build-bench/bench/brevoli_bench --only listing
#include "mainwindow.h"
#include "modulelist.h"
#include "queueentry.h"
#include "queuemodel.h"
#include "queuerunner.h"
#include "remotetree.h"
#include "rsynccommand.h"
#include "settingskeys.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "uploads.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

using namespace testsupport;
using windowdriver::runnerOf;

namespace {

const QString host = QStringLiteral("127.0.0.1");

// ------------------------------------------------------------------ measuring

double nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double cpuMs(const rusage& usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double ownCpuMs()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return cpuMs(usage);
}

double childrenCpuMs()
{
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return cpuMs(usage);
}

// A field of /proc/self/status in kB.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The resident size once freed memory has gone back to the system.
long settledRssKb()
{
    malloc_trim(0);
    return statusKb("VmRSS");
}

// Lets VmHWM start again from the current resident size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct ChildResult {
    double wallMs = 0;
    double cpuMs = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Runs a program to its end with standard output and error to the given file. It is
// started and measured by bench_spawn: wall time from fork to reaping, its CPU time and
// that of its own children, and its peak resident size.
ChildResult runChild(const QString& program, const QStringList& arguments, const QString& output,
                     const std::map<QByteArray, QByteArray>& environment = {})
{
    static QTemporaryDir reports;
    const QString report = reports.filePath(QStringLiteral("report"));
    QFile::remove(report);
    std::vector<QByteArray> argumentBytes{QByteArray(BENCH_SPAWN), report.toLocal8Bit(), output.toLocal8Bit(),
                                          program.toLocal8Bit()};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> environmentBytes;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (environment.count(text.left(text.indexOf('='))) == 0)
            environmentBytes.push_back(text);
    }
    for (const auto& [name, value] : environment)
        environmentBytes.push_back(name + '=' + value);
    std::vector<char*> envp;
    for (QByteArray& entry : environmentBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    ChildResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() == 4) {
        result.wallMs = fields[0].toDouble();
        result.cpuMs = fields[1].toDouble();
        result.maxRssKb = fields[2].toLong();
        result.status = fields[3].toInt();
    }
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The longest time the event loop did not run while it lives: the largest gap between two
// ticks of a timer that asks for one every few milliseconds.
class LoopGaps
{
public:
    LoopGaps()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const double now = nowMs();
            largest = std::max(largest, now - last);
            last = now;
        });
        last = nowMs();
        timer.start(5);
    }
    // Counts the time since the last tick too: a wait that never let the loop run is all gap.
    double largestMs() const { return std::max(largest, nowMs() - last); }

private:
    QTimer timer;
    double last = 0;
    double largest = 0;
};

// The clocks at the moment a measured run starts.
struct Moment {
    double wall = 0;
    double ownCpu = 0;
    double childrenCpu = 0;

    void mark()
    {
        wall = nowMs();
        ownCpu = ownCpuMs();
        childrenCpu = childrenCpuMs();
    }
};

// Until the condition holds, handling events; false when the bound passed first.
bool handleEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const double end = nowMs() + timeoutMs;
    // Wakes the wait now and then, should nothing else happen; seldom, as it wakes the
    // window's thread, whose CPU is measured.
    QTimer tick;
    tick.start(250);
    while (!condition()) {
        if (nowMs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Calls `reached` when an object receives an event of one kind.
class EventClock : public QObject
{
public:
    EventClock(QObject* watched, QEvent::Type type, std::function<void()> reached)
        : type(type)
        , reached(std::move(reached))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            reached();
        return false;
    }

private:
    QEvent::Type type;
    std::function<void()> reached;
};

// Calls `reached` when the first row joins the transfer queue, or when the last one leaves it.
class QueueClock : public QObject
{
public:
    enum Edge { FirstJoins, LastLeaves };
    QueueClock(QAbstractItemModel* queue, std::function<void()> reached, Edge edge = FirstJoins)
    {
        const auto once = [this, reached = std::move(reached)] {
            if (!seen)
                reached();
            seen = true;
        };
        if (edge == FirstJoins)
            connect(queue, &QAbstractItemModel::rowsInserted, this, once);
        else
            connect(queue, &QAbstractItemModel::rowsRemoved, this, [queue, once] {
                if (queue->rowCount() == 0)
                    once();
            });
    }

private:
    bool seen = false;
};

// How long a window leaves its window manager's pings unanswered, measured from outside by
// bench_xping.
class PingProbe
{
public:
    // An idle probe sends no pings and measures nothing.
    explicit PingProbe(bool pinging)
        : pinging(pinging)
    {
    }
    // True once the window has answered a first ping.
    bool start(WId window)
    {
        if (!pinging)
            return true;
        process.start(QStringLiteral(BENCH_XPING), {QString::number(window)});
        return handleEventsUntil([&] { return process.canReadLine(); }, 5000)
            && process.readLine().trimmed() == "ready";
    }
    // What came before this moment is not counted.
    void restart()
    {
        if (!pinging)
            return;
        process.write("\n");
        process.waitForBytesWritten(1000);
    }
    // The longest time a ping waited for its answer, in ms.
    double finish()
    {
        if (!pinging)
            return NAN;
        process.closeWriteChannel();
        process.waitForFinished(5000);
        const QList<QByteArray> result = process.readAll().trimmed().split(' ');
        return result.size() == 2 ? result[0].toDouble() : NAN;
    }

private:
    bool pinging;
    QProcess process;
};

// ------------------------------------------------------------------ reporting

struct Row {
    QString work;
    QString brevoli;
    QString rsync;
    QString ratio;
    QString target;
    QString memory;
    bool met = true;
    bool reference = false; // no target: shown for comparison
};

std::vector<Row> table;
QStringList failures;

QString ms(double value)
{
    return value >= 100 ? QString::number(value, 'f', 0) + QStringLiteral(" ms")
                        : QString::number(value, 'f', value >= 10 ? 1 : 2) + QStringLiteral(" ms");
}

QString mib(double kb)
{
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

void note(const QString& text)
{
    std::printf("# %s\n", qPrintable(text));
    std::fflush(stdout);
}

void addRow(const Row& row)
{
    table.push_back(row);
    note(QStringLiteral("%1: Brevoli %2, rsync alone %3, ratio %4 (target %5) %6 %7")
             .arg(row.work, row.brevoli, row.rsync, row.ratio, row.target, row.memory,
                  row.reference ? QString() : row.met ? QStringLiteral("met") : QStringLiteral("NOT MET")));
}

void check(bool condition, const QString& what)
{
    if (!condition) {
        failures << what;
        note(QStringLiteral("CHECK FAILED: ") + what);
    }
}

QString loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    return QString::fromUtf8(load.readAll()).trimmed();
}

void printTable()
{
    const QStringList headers{QStringLiteral("work"), QStringLiteral("Brevoli"), QStringLiteral("rsync alone"),
                              QStringLiteral("ratio"), QStringLiteral("target"), QStringLiteral("met"),
                              QStringLiteral("peak memory (Brevoli / rsync alone)")};
    std::vector<QStringList> lines{headers};
    for (const Row& row : table)
        lines.push_back({row.work, row.brevoli, row.rsync, row.ratio, row.target,
                         row.reference ? QStringLiteral("-") : row.met ? QStringLiteral("yes") : QStringLiteral("NO"),
                         row.memory});
    std::vector<int> widths(headers.size(), 0);
    for (const QStringList& line : lines)
        for (int i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], int(line[i].size()));
    std::printf("\n");
    for (size_t l = 0; l < lines.size(); ++l) {
        QString text = QStringLiteral("|");
        for (int i = 0; i < lines[l].size(); ++i)
            text += ' ' + lines[l][i].leftJustified(widths[i]) + QStringLiteral(" |");
        std::printf("%s\n", qPrintable(text));
        if (l == 0) {
            QString rule = QStringLiteral("|");
            for (int width : widths)
                rule += QString(width + 2, '-') + '|';
            std::printf("%s\n", qPrintable(rule));
        }
    }
    std::fflush(stdout);
}

// ------------------------------------------------------------------ data sets

// Names of many kinds, so that the type column does real work.
const QStringList endings{".txt", ".tar.gz", ".iso", ".png", ".c", ".h", ".pdf", ".mp3", "", ".deb",
                          ".svg.gz", ".jpg", ".html", ".json", ".tar.xz", ".md"};

// A folder of the given number of entries, one in fifty a folder, the files empty but of
// varied sizes (sparse), so that the size column has thousands separators.
void makeListing(const QString& folder, int entries)
{
    QDir().mkpath(folder);
    for (int i = 0; i < entries; ++i) {
        const QByteArray path = (folder + QStringLiteral("/entry-%1").arg(i, 6, 10, QChar('0'))
                                 + endings[i % endings.size()]).toLocal8Bit();
        if (i % 50 == 0) {
            mkdir(path.constData(), 0755);
            continue;
        }
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (ftruncate(fd, off_t(i) * 7919 % 50000000) != 0)
                note(QStringLiteral("cannot size ") + QString::fromLocal8Bit(path));
            ::close(fd);
        }
    }
}

int smallFileSize(int number)
{
    return 512 + (number * 997) % 7680;
}

// Small files with content: the transfer prints a progress line for each.
void makeSmallFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QByteArray content(8192, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 31 + 7) % 253);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/small-%1.dat").arg(i, 5, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        file.write(content.constData(), smallFileSize(i));
    }
}

qint64 smallFilesBytes(int count)
{
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += smallFileSize(i);
    return total;
}

// Files of 0 to 4 KB with content, spread over subfolders.
void makeTree(const QString& folder, int folders, int filesEach)
{
    QByteArray content(4096, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 131 + 17) % 251);
    for (int d = 0; d < folders; ++d) {
        const QString subfolder = folder + QStringLiteral("/folder-%1").arg(d, 3, 10, QChar('0'));
        QDir().mkpath(subfolder);
        for (int f = 0; f < filesEach; ++f) {
            QFile file(subfolder + QStringLiteral("/file-%1.dat").arg(f, 3, 10, QChar('0')));
            file.open(QIODevice::WriteOnly);
            file.write(content.constData(), (d * filesEach + f) * 409 % 4097);
        }
    }
}

qint64 treeBytes(int folders, int filesEach)
{
    qint64 total = 0;
    for (int i = 0; i < folders * filesEach; ++i)
        total += qint64(i) * 409 % 4097;
    return total;
}

// Empty files: only names to transfer.
void makeEmptyFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = (folder + QStringLiteral("/name-%1").arg(i, 6, 10, QChar('0'))).toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// ------------------------------------------------------------------ the bench

class Bench
{
public:
    int runs = 5;

    Bench()
    {
        window.connexion.place.server = host;
        window.connexion.place.ipversion = 4;
        defaultPauseMs = runner()->pauseBetweenTransfersMs();
        runner()->setPauseBetweenTransfersMs(0);
        window.show();
        QCoreApplication::processEvents();
    }

    ~Bench()
    {
        stopTransfer();
    }

    bool startDataDaemon()
    {
        if (dataStarted)
            return true;
        note(QStringLiteral("generating the data sets in ") + data.root());
        makeListing(data.addModule(QStringLiteral("big")), 100000);
        makeListing(data.addModule(QStringLiteral("small")), 1000);
        data.addModule(QStringLiteral("files"));
        data.writeSizedFile(QStringLiteral("files"), QStringLiteral("one.bin"), qint64(1) << 30);
        makeSmallFiles(data.modulePath(QStringLiteral("files")) + QStringLiteral("/many"), 5000);
        makeTree(data.modulePath(QStringLiteral("files")) + QStringLiteral("/tree"), 100, 100);
        makeEmptyFiles(data.modulePath(QStringLiteral("files")) + QStringLiteral("/names"), 100000);
        QDir().mkpath(data.addModule(uploadModule, QString(), {QStringLiteral("read only = no")}) + '/' + uploadFolder);
        dataStarted = data.start();
        check(dataStarted, QStringLiteral("the data daemon starts"));
        window.connexion.place.port = data.port();
        storeServer(data.port(), {QStringLiteral("big"), QStringLiteral("small"), QStringLiteral("files")});
        return dataStarted;
    }

    QString saveFolder() const { return work.filePath(QStringLiteral("save")); }

    // The server's port and the modules' save folder, stored as the window stores them.
    void storeServer(quint16 port, const QStringList& modules)
    {
        for (const QString& module : modules)
            window.settings.setValue(settingskey::saveFolder(host, module), saveFolder());
        window.settings.setValue(settingskey::serverPort(host), port);
        window.settings.sync();
    }

    // The module the window browses, with its save folder, which listings compare their rows with.
    void browse(const QString& module)
    {
        window.connexion.place.module = module;
        check(window.saveFolders->loadBrowsed(), QStringLiteral("a save folder is stored for ") + module);
    }

    QueueRunner* runner() const { return runnerOf(window); }
    QueueModel* queueModel() const { return runner()->queue(); }
    RemoteTree* tree() const { return window.remoteTree; }

    // Runs the two sides alternately after one warm-up of each. The third, when given, is
    // the rsync client alone writing into a pipe that is read and dropped: what any reader
    // of its output costs it at the least.
    void alternate(const std::function<void()>& brevoliRun, const std::function<void()>& rsyncAlone,
                   const std::function<void()>& rsyncIntoPipe = {})
    {
        const auto brevoli = [&] {
            profiler("enable\n");
            brevoliRun();
            profiler("disable\n");
        };
        const auto rsyncSides = [&] {
            rsyncAlone();
            if (rsyncIntoPipe)
                rsyncIntoPipe();
        };
        brevoli();
        rsyncSides();
        brevoliSamples.clear();
        rsyncSamples.clear();
        pipeSamples.clear();
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                brevoli();
                rsyncSides();
            } else {
                rsyncSides();
                brevoli();
            }
        }
    }

    std::vector<double> pairRatios(const std::vector<double>& top, const std::vector<double>& bottom) const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(top.size(), bottom.size()); ++i)
            ratios.push_back(top[i] / bottom[i]);
        return ratios;
    }

    void wallRow(const QString& work, double target, const QString& memory = QString())
    {
        const double ratio = median(pairRatios(brevoliSamples, rsyncSamples));
        addRow({work, ms(median(brevoliSamples)), ms(median(rsyncSamples)), QString::number(ratio, 'f', 3),
                QStringLiteral("≤ ") + QString::number(target), memory, ratio <= target});
        if (!pipeSamples.empty())
            addRow({QStringLiteral("  the same, rsync alone into a drained pipe"), ms(median(brevoliSamples)),
                    ms(median(pipeSamples)), QString::number(median(pairRatios(brevoliSamples, pipeSamples)), 'f', 3),
                    QStringLiteral("reference"), QString(), true, true});
    }

    // ---------------------------------------------------------------- module list

    void moduleList()
    {
        note(QStringLiteral("module list of a daemon with 2,000 modules"));
        RsyncDaemon modules;
        for (int i = 0; i < 2000; ++i)
            modules.addModule(QStringLiteral("module%1").arg(i, 4, 10, QChar('0')),
                              QStringLiteral("Mirror number %1 of the benchmark").arg(i));
        if (!modules.start()) {
            check(false, QStringLiteral("the 2,000-module daemon starts"));
            return;
        }
        const QStringList arguments = moduleListArguments(4, modules.port(), host);
        std::vector<double> peaks, rsyncRss;
        alternate(
            [&] {
                window.connexion.place.port = modules.port();
                settle();
                const double start = nowMs();
                window.listServices();
                brevoliSamples.push_back(nowMs() - start);
                peaks.push_back(statusKb("VmHWM") - baseRss);
                check(window.ui->listWidget->count() == 2000, QStringLiteral("2,000 modules listed"));
            },
            [&] {
                const ChildResult child = runChild(QStringLiteral("/usr/bin/rsync"), arguments, QStringLiteral("/dev/null"));
                check(child.status == 0, QStringLiteral("rsync lists the modules"));
                rsyncSamples.push_back(child.wallMs);
                rsyncRss.push_back(child.maxRssKb);
            },
            [&] { pipeSamples.push_back(runChild(QStringLiteral("/usr/bin/rsync"), arguments, QStringLiteral("|")).wallMs); });
        window.ui->listWidget->clear();
        window.connexion.place.port = data.port();
        wallRow(QStringLiteral("Module list, 2,000 modules"), 1.15,
                QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss)));
    }

    // ---------------------------------------------------------------- listing

    void listing(const QString& module, int entries, double target, bool withMemory)
    {
        note(QStringLiteral("directory listing of %1 entries").arg(entries));
        if (!startDataDaemon())
            return;
        clearSaveFolder();
        browse(module);
        const QString path = module + '/';
        const QStringList arguments = listingArguments(4, data.port(), QStringLiteral("anonymous@") + host, path);
        std::vector<double> growth, peaks, rsyncRss, shown;
        alternate(
            [&] {
                settle();
                Connexion browsing = window.connexion;
                const double start = nowMs();
                tree()->scanDir(&browsing, nullptr, path);
                const double read = nowMs();
                // The listing is on screen once the tree has been laid out and painted.
                QCoreApplication::processEvents();
                brevoliSamples.push_back(nowMs() - start);
                shown.push_back(nowMs() - read);
                peaks.push_back(statusKb("VmHWM") - baseRss);
                const int rows = window.ui->treeWidget->topLevelItemCount();
                check(rows == entries, QStringLiteral("%1 rows in the tree (%2)").arg(entries).arg(rows));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                growth.push_back(double(settledRssKb() - baseRss) * 1024 / std::max(rows, 1));
            },
            [&] {
                const ChildResult child = runChild(QStringLiteral("rsync"), arguments, QStringLiteral("/dev/null"),
                                                   {{"RSYNC_PASSWORD", "publicuse"}});
                check(child.status == 0, QStringLiteral("rsync lists ") + module);
                rsyncSamples.push_back(child.wallMs);
                rsyncRss.push_back(child.maxRssKb);
            },
            [&] {
                pipeSamples.push_back(
                    runChild(QStringLiteral("rsync"), arguments, QStringLiteral("|"), {{"RSYNC_PASSWORD", "publicuse"}}).wallMs);
            });
        note(QStringLiteral("of Brevoli's time, what follows scanDir's return (layout and paint of the tree): ")
             + ms(median(shown)));
        const QString memory = QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss));
        wallRow(QStringLiteral("Listing into the tree, %1 entries").arg(QLocale(QLocale::English).toString(entries)),
                target, memory);
        if (withMemory) {
            const double perRow = median(growth);
            addRow({QStringLiteral("  resident growth per row"), QString::number(perRow, 'f', 0) + QStringLiteral(" B"),
                    QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("≤ 1000 B"), QString(), perRow <= 1000});
        }
        window.ui->treeWidget->clear();
    }

    // ---------------------------------------------------------------- transfers

    // What an upload sends: a file or folder of the data module, from its place on disk.
    QString localSource(const QString& path) const { return data.modulePath(QStringLiteral("files")) + '/' + path; }

    // The folder a transfer's data arrives in: the save folder, or the upload's target folder
    // on the daemon.
    QString arrivalFolder(TransferDirection direction) const
    {
        return direction == TransferDirection::Upload ? data.modulePath(uploadModule) + '/' + uploadFolder : saveFolder();
    }

    TransferRequest transferRequest(const QString& path, TransferDirection direction) const
    {
        TransferRequest request;
        request.ipversion = 4;
        request.checkedIpversion = 4;
        request.port = data.port();
        request.hostPart = host;
        request.service = QStringLiteral("files");
        request.path = path;
        request.savePath = saveFolder();
        if (direction == TransferDirection::Upload) {
            request.direction = direction;
            request.service = uploadModule;
            request.path = uploadFolder;
            request.localSource = localSource(path);
        }
        return request;
    }

    static void emptyFolder(const QString& folder)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    void clearSaveFolder() { emptyFolder(saveFolder()); }

    static QueueEntry download(const QString& path, const QString& module, uint port)
    {
        return downloadEntry(Place{host, port, 4, module, path, QString()});
    }

    // Appended to the queue as a row, without starting anything; its row.
    QPersistentModelIndex queueRow(const QueueEntry& entry)
    {
        queueModel()->append(entry);
        return queueModel()->index(queueModel()->rowCount() - 1);
    }

    // Started at once by the queue's runner, as it starts the head of the queue.
    void startRun(const QueueEntry& entry, const QPersistentModelIndex& row = QPersistentModelIndex())
    {
        runner()->run(entry, saveFolder(), QString(), row);
    }

    // Queues one entry and lets the window transfer it, until its completion is handled.
    void brevoliTransfer(const QString& path)
    {
        const QueueEntry entry = download(path, QStringLiteral("files"), data.port());
        startRun(entry, queueRow(entry));
        while (runner()->isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    struct Arrived {
        qint64 bytes = 0;
        int files = 0;
    };
    static Arrived arrived(const QString& folder)
    {
        Arrived found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            found.bytes += it.fileInfo().size();
            ++found.files;
        }
        return found;
    }

    struct Expected {
        qint64 bytes = 0;
        int files = 0;
        double wallTarget = 0;
        double cpuTarget = 0;    // 0 for none
        double windowTarget = 0; // on X: the longest unanswered time, in ms; 0 for none
    };

    // Brevoli against the rsync client alone on one data set, in one direction. On X the
    // transfer is started through the X server, else through the window's methods.
    void transfer(const QString& work, TransferDirection direction, const QString& path, const Expected& expected)
    {
        note(QStringLiteral("transfer of ") + work + (onX() ? QStringLiteral(", through the X server") : QString()));
        const bool upload = direction == TransferDirection::Upload;
        if (!startDataDaemon()
            || (onX() && !openModuleThroughX(upload ? uploadModule : QStringLiteral("files"),
                                             upload ? uploadFolder : QStringLiteral("tree"))))
            return;
        const QString destination = arrivalFolder(direction);
        const QStringList arguments = transferArguments(transferRequest(path, direction));
        std::vector<double> ownCpu, rsyncCpu, brevoliChildCpu, peaks, rsyncRss, unanswered;
        const auto arrivedAsExpected = [&] {
            const Arrived found = arrived(destination);
            return found.bytes == expected.bytes && found.files == expected.files;
        };
        // The ping probe asks the window for an answer 100 times a second, far more than any
        // window manager does, and the answers cost the window CPU: on X, time and CPU are
        // measured in runs without it, and the pings in runs of their own.
        alternate(
            [&] {
                emptyFolder(destination);
                settle(onX());
                Moment start, end;
                start.mark();
                // The transfer is over when its row leaves the queue: what the window does next
                // (an upload's folder listed anew) is not rsync's work, and is not counted.
                const QueueClock ended(queueModel(), [&] { end.mark(); }, QueueClock::LastLeaves);
                brevoliRun(direction, path, &start, false);
                brevoliSamples.push_back(end.wall - start.wall);
                ownCpu.push_back(end.ownCpu - start.ownCpu);
                brevoliChildCpu.push_back(end.childrenCpu - start.childrenCpu);
                peaks.push_back(statusKb("VmHWM") - baseRss);
                check(arrivedAsExpected(), work + QStringLiteral(" arrives through Brevoli"));
            },
            [&] {
                emptyFolder(destination);
                const ChildResult child = runChild(QStringLiteral("rsync"), arguments, QStringLiteral("/dev/null"),
                                                   {{"RSYNC_PASSWORD", ""}});
                check(child.status == 0 && arrivedAsExpected(), work + QStringLiteral(" arrives through rsync"));
                rsyncSamples.push_back(child.wallMs);
                rsyncCpu.push_back(child.cpuMs);
                rsyncRss.push_back(child.maxRssKb);
            },
            [&] {
                emptyFolder(destination);
                pipeSamples.push_back(
                    runChild(QStringLiteral("rsync"), arguments, QStringLiteral("|"), {{"RSYNC_PASSWORD", ""}}).wallMs);
            });
        for (int run = 0; onX() && run < runs; ++run) {
            emptyFolder(destination);
            settle(onX());
            Moment start;
            unanswered.push_back(brevoliRun(direction, path, &start, true));
            check(arrivedAsExpected(), work + QStringLiteral(" arrives through Brevoli, pinged"));
        }
        emptyFolder(destination);
        const QString place = onX() ? QStringLiteral(" (X)") : QString();
        wallRow(work + place + QStringLiteral(": wall time"), expected.wallTarget,
                QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss)));
        const double cpuRatio = median(pairRatios(ownCpu, rsyncCpu));
        const bool cpuTargeted = expected.cpuTarget > 0;
        addRow({work + place + QStringLiteral(": CPU, Brevoli's own / rsync's"), ms(median(ownCpu)),
                ms(median(rsyncCpu)) + QStringLiteral(" (under Brevoli ") + ms(median(brevoliChildCpu)) + ')',
                QString::number(cpuRatio, 'f', 3),
                cpuTargeted ? QStringLiteral("≤ ") + QString::number(expected.cpuTarget) : QStringLiteral("reference"),
                QString(), cpuRatio <= expected.cpuTarget, !cpuTargeted});
        if (!onX())
            return;
        const double longest = *std::max_element(unanswered.begin(), unanswered.end());
        Row row{work + place + QStringLiteral(": longest unanswered ping (median, worst)"),
                ms(median(unanswered)) + QStringLiteral(", ") + ms(longest), QStringLiteral("-"), QStringLiteral("-"),
                QStringLiteral("reference"), QString(), true, true};
        if (expected.windowTarget > 0) {
            row.target = QStringLiteral("≤ ") + ms(expected.windowTarget);
            row.met = median(unanswered) <= expected.windowTarget;
            row.reference = false;
        }
        addRow(row);
    }

    // Brevoli's side of one run, to the end of its handling. `start` is marked again when the
    // key that queues a download reaches the window, or when an upload is queued (after its
    // chooser and its question). On X and `pinged`, returns the longest ping unanswered from
    // then on, in ms; else NAN.
    double brevoliRun(TransferDirection direction, const QString& path, Moment* start, bool pinged)
    {
        if (direction == TransferDirection::Upload)
            return onX() ? uploadThroughX(localSource(path), start, pinged) : uploadOffscreen(localSource(path), start);
        if (onX())
            return queueThroughX(path, start, pinged);
        brevoliTransfer(path);
        return NAN;
    }

    bool waitForQueueEnd()
    {
        return handleEventsUntil(
            [&] { return queueModel()->rowCount() == 0 && window.ui->progressBar->isHidden(); }, 600000);
    }

    // Through the window's own upload method, the module browsed, its question answered by a timer.
    double uploadOffscreen(const QString& source, Moment* start)
    {
        const QString browsed = window.connexion.place.module;
        window.connexion.place.module = uploadModule;
        std::optional<DialogAnswerer> answerer(std::in_place);
        answerer->clickButton(QMessageBox::Yes);
        const QueueClock queued(queueModel(), [&] { start->mark(); });
        window.uploads->uploadInto({source}, uploadFolder);
        check(answerer->pending() == 0 && answerer->seen().size() == 1, QStringLiteral("one question: ") + source);
        // Its polling is not the window's work.
        answerer.reset();
        check(waitForQueueEnd(), QStringLiteral("the upload ends: ") + source);
        window.connexion.place.module = browsed;
        return NAN;
    }

    // ---------------------------------------------------------------- through the X server

    // As a user does: the server and port typed, Connect, a click on the module, until one
    // of its rows is listed.
    bool openModuleThroughX(const QString& module, const QString& shownRow)
    {
        const auto rowOf = [&](const QString& name) -> QTreeWidgetItem* {
            const QList<QTreeWidgetItem*> found = window.ui->treeWidget->findItems(name, Qt::MatchExactly);
            return found.isEmpty() ? nullptr : found.first();
        };
        if (window.connexion.place.module == module && rowOf(shownRow))
            return true;
        window.move(0, 40);
        window.resize(1200, 720);
        const auto moduleRow = [&]() -> QListWidgetItem* {
            for (int i = 0; i < window.ui->listWidget->count(); ++i)
                if (moduleNameFromRow(window.ui->listWidget->item(i)->text()) == module)
                    return window.ui->listWidget->item(i);
            return nullptr;
        };
        const bool opened = xinput::focus(&window) && xinput::retype(window.ui->portEdit, QString::number(data.port()))
            && xinput::retype(window.ui->khistorycombobox, host) && xinput::click(window.ui->connectButton)
            && handleEventsUntil([&] { return moduleRow() != nullptr; }, 30000)
            && xinput::click(window.ui->listWidget->viewport(), window.ui->listWidget->visualItemRect(moduleRow()))
            && handleEventsUntil([&] { return rowOf(shownRow) != nullptr; }, 30000);
        check(opened, QStringLiteral("the module opens through the X server"));
        return opened;
    }

    // The row made current with the keyboard: the tree focused by a click below its rows,
    // Home, then the name's first letters.
    bool selectRowThroughX(const QString& name)
    {
        QTreeWidget* tree = window.ui->treeWidget;
        const QRect below(0, tree->viewport()->height() - 20, 40, 10);
        const auto current = [&] { return tree->currentItem() && tree->currentItem()->text(0) == name; };
        return (current() && tree->hasFocus())
            || (xinput::click(tree->viewport(), below) && handleEventsUntil([&] { return tree->hasFocus(); }, 5000)
                && xinput::key(QStringLiteral("Home")) && xinput::type(name.left(4), 20)
                && handleEventsUntil(current, 5000));
    }

    // The row made current through the X server, and the pings measured.
    bool readyThroughX(const QString& row, PingProbe* probe)
    {
        if (!selectRowThroughX(row)) {
            check(false, QStringLiteral("the row is reached with the keyboard: ") + row);
            return false;
        }
        const bool probing = probe->start(window.winId());
        check(probing, QStringLiteral("bench_xping starts"));
        return probing;
    }

    // Keys typed to the window, then the wait for what they queue (within queuedWithinMs),
    // `queued` called, and the wait for the end of its handling; false when either did not come.
    bool transferByKeys(const QString& keys, int queuedWithinMs, const std::function<void()>& queued = {})
    {
        // xdotool is not waited for: the window answers its pings meanwhile.
        QProcess key;
        key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
        bool ran = handleEventsUntil([&] { return queueModel()->rowCount() > 0; }, queuedWithinMs);
        if (ran && queued)
            queued();
        ran = ran && waitForQueueEnd();
        handleEventsUntil([&] { return key.state() == QProcess::NotRunning; }, 5000);
        return ran;
    }

    // Queues the row with Ctrl+D and waits for the transfer's end, with the window's pings
    // measured from the moment the key reaches the window (not from xdotool's own start).
    double queueThroughX(const QString& name, Moment* start, bool pinged)
    {
        PingProbe probe(pinged);
        if (!readyThroughX(name, &probe))
            return NAN;
        const EventClock reached(window.ui->actionDownload, QEvent::Shortcut, [&] {
            start->mark();
            probe.restart();
        });
        check(transferByKeys(QStringLiteral("ctrl+d"), 10000), QStringLiteral("Ctrl+D queues and transfers ") + name);
        return probe.finish();
    }

    // As a person uploads: the target folder's row reached with the keyboard, the action's
    // key, the path typed into the chooser, the question answered with a click, all through
    // the X server. Time and pings count from the moment the upload is queued.
    double uploadThroughX(const QString& source, Moment* start, bool pinged)
    {
        PingProbe probe(pinged);
        if (!readyThroughX(uploadFolder, &probe))
            return NAN;
        std::optional<xinput::DialogAnswerer> answerer(std::in_place);
        // A file's path is typed into its chooser as a folder's is.
        answerer->chooseFolder(source);
        answerer->clickButton(QMessageBox::Yes);
        const QueueClock queued(queueModel(), [&] {
            start->mark();
            probe.restart();
        });
        bool answered = false;
        const bool folder = QFileInfo(source).isDir();
        const bool ran = transferByKeys(folder ? QStringLiteral("ctrl+shift+u") : QStringLiteral("ctrl+u"), 60000, [&] {
            answered = answerer->pending() == 0 && answerer->unexpected().isEmpty();
            // Its polling is not the window's work.
            answerer.reset();
        });
        check(ran && answered, QStringLiteral("the chooser and the question answered, the upload ends: ") + source);
        return probe.finish();
    }

    // ---------------------------------------------------------------- responsiveness

    // The longest time the window's event loop does not run (the window neither paints nor
    // answers) during three waits: a queue of 20 small files behind a slow one, with the
    // real pause between transfers; a listing of 100,000 entries; the module list of a
    // server that accepts and never answers (the whole bounded wait).
    void responsiveness()
    {
        note(QStringLiteral("responsiveness: the event loop's longest gap during waits"));
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("queue"));
        daemon.writeSizedFile(QStringLiteral("queue"), QStringLiteral("slow.bin"), 2 << 20);
        QStringList small;
        for (int i = 0; i < 20; ++i) {
            small << QStringLiteral("small-%1.txt").arg(i, 2, 10, QChar('0'));
            daemon.writeFile(QStringLiteral("queue"), small.last(), QByteArray(1024, 'x'));
        }
        makeListing(daemon.addModule(QStringLiteral("big")), 100000);
        if (!daemon.start()) {
            check(false, QStringLiteral("the responsiveness daemon starts"));
            return;
        }
        storeServer(daemon.port(), {QStringLiteral("queue"), QStringLiteral("big")});
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        // Each run of the queue lasts about 45 s before the change: fewer runs here.
        const int gapRuns = std::min(runs, 3);
        std::vector<double> queueGaps, queueTimes, listingGaps, silentGaps;
        for (int i = 0; i < gapRuns; ++i) {
            double total = 0;
            queueGaps.push_back(queueGap(daemon, small, &total));
            queueTimes.push_back(total);
            listingGaps.push_back(listingGap(daemon));
            silentGaps.push_back(moduleListGap(silent.serverPort()));
        }
        window.connexion.place.port = data.port();
        const auto gapRow = [](const QString& work, const std::vector<double>& gaps, double target,
                               const QString& extra = QString()) {
            const double gap = median(gaps);
            addRow({work, ms(gap) + extra, QStringLiteral("-"), QStringLiteral("-"),
                    QStringLiteral("≤ ") + ms(target), QString(), gap <= target});
        };
        gapRow(QStringLiteral("Longest unanswered time, queue of 20 small files behind a slow one"), queueGaps, 100,
               QStringLiteral(" (queue ") + ms(median(queueTimes)) + ')');
        gapRow(QStringLiteral("Longest unanswered time, listing 100,000 entries"), listingGaps, 250);
        gapRow(QStringLiteral("Longest unanswered time, module list of a silent server"), silentGaps, 100);
    }

    double queueGap(const RsyncDaemon& daemon, const QStringList& small, double* total)
    {
        clearSaveFolder();
        window.connexion.place.port = daemon.port();
        window.connexion.bandwidthLimit = 1;
        window.connexion.bandwidthLimitUnit = 1;
        runner()->setPauseBetweenTransfersMs(defaultPauseMs);
        clearQuitRequest();
        for (const QString& name : QStringList{QStringLiteral("slow.bin")} + small)
            queueRow(download(name, QStringLiteral("queue"), daemon.port()));
        const double start = nowMs();
        LoopGaps gaps;
        startRun(queueModel()->entry(0), queueModel()->index(0));
        while (queueModel()->rowCount() > 0 || runner()->isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        *total = nowMs() - start;
        const double gap = gaps.largestMs();
        check(QDir(saveFolder()).entryList(QDir::Files).size() == small.size() + 1,
              QStringLiteral("the queue's 21 files arrive"));
        window.connexion.bandwidthLimit = 0;
        runner()->setPauseBetweenTransfersMs(0);
        clearSaveFolder();
        return gap;
    }

    double listingGap(const RsyncDaemon& daemon)
    {
        settle();
        browse(QStringLiteral("big"));
        Connexion browsing = window.connexion;
        browsing.place.port = daemon.port();
        LoopGaps gaps;
        tree()->scanDir(&browsing, nullptr, QStringLiteral("big/"));
        QCoreApplication::processEvents();
        const double gap = gaps.largestMs();
        check(window.ui->treeWidget->topLevelItemCount() == 100000, QStringLiteral("100,000 rows listed"));
        window.ui->treeWidget->clear();
        return gap;
    }

    double moduleListGap(quint16 silentPort)
    {
        window.connexion.place.port = silentPort;
        // The timed-out text that ends the wait.
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Ok);
        // What the previous measurement left to do (the deletion of its rows) is not this wait's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        LoopGaps gaps;
        window.listServices();
        const double gap = gaps.largestMs();
        check(answerer.seen().size() == 1 && window.ui->listWidget->count() == 0,
              QStringLiteral("a silent server lists no module, and its wait ends with one message"));
        return gap;
    }

    // ---------------------------------------------------------------- start-up

    void startup()
    {
        note(QStringLiteral("start-up to the shown window, empty store, no server"));
        const auto launch = [&](const char* program) {
            // An empty store for every start.
            QTemporaryDir world;
            const QByteArray root = world.path().toLocal8Bit();
            QDir().mkpath(world.filePath(QStringLiteral("home")));
            const ChildResult child = runChild(QString::fromLocal8Bit(program), {}, QStringLiteral("/dev/null"),
                                               {{"HOME", root + "/home"}, {"XDG_CONFIG_HOME", root + "/config"},
                                                {"XDG_CACHE_HOME", root + "/cache"}});
            check(child.status == 0, QStringLiteral("start-up program ends well: ") + QString::fromLocal8Bit(program));
            return child;
        };
        std::vector<double> brevoliRss, minimalRss;
        const int savedRuns = runs;
        runs = std::max(runs, 11);
        alternate(
            [&] {
                const ChildResult child = launch(BENCH_STARTUP_BREVOLI);
                brevoliSamples.push_back(child.wallMs);
                brevoliRss.push_back(child.maxRssKb);
            },
            [&] {
                const ChildResult child = launch(BENCH_STARTUP_MINIMAL);
                rsyncSamples.push_back(child.wallMs);
                minimalRss.push_back(child.maxRssKb);
            });
        runs = savedRuns;
        const double ratio = median(pairRatios(brevoliSamples, rsyncSamples));
        addRow({QStringLiteral("Start-up to the shown window (vs bare QMainWindow)"), ms(median(brevoliSamples)),
                ms(median(rsyncSamples)) + QStringLiteral(" (bare)"), QString::number(ratio, 'f', 3),
                QStringLiteral("≤ 1.3"), mib(median(brevoliRss)) + QStringLiteral(" / ") + mib(median(minimalRss)),
                ratio <= 1.3});
    }

    // ---------------------------------------------------------------- queue

    // The running transfer stopped as the user stops it, until its end is handled.
    void stopTransfer()
    {
        if (!runner()->isRunning())
            return;
        runner()->stop(StopReason::User);
        check(handleEventsUntil([&] { return !runner()->isRunning(); }, 60000),
              QStringLiteral("the running transfer stops"));
    }

    void clearQueue()
    {
        queueModel()->removeRows(0, queueModel()->rowCount());
        runner()->save();
    }

    void queue()
    {
        note(QStringLiteral("queue: one click that appends an entry, with a transfer running"));
        if (!startDataDaemon())
            return;
        window.connexion.place.port = data.port();
        browse(QStringLiteral("files"));
        window.config.autosaveCheckbox->setCheckState(Qt::Checked);
        // A slow transfer of the big file keeps the queue from starting anything.
        window.connexion.bandwidthLimit = 1;
        window.connexion.bandwidthLimitUnit = 0;
        clearSaveFolder();
        startRun(download(QStringLiteral("one.bin"), QStringLiteral("files"), data.port()));
        window.connexion.bandwidthLimit = 0;
        check(runner()->isRunning() && windowdriver::transferOf(window)->processId() != 0,
              QStringLiteral("the running transfer starts"));

        double previous = 0;
        int previousSize = 0;
        int clicked = 0;
        for (const int size : {100, 1000, 10000}) {
            clearQueue();
            window.ui->treeWidget->clear();
            for (int i = 0; i < size; ++i)
                queueRow(download(QStringLiteral("queued-%1.dat").arg(i, 6, 10, QChar('0')), QStringLiteral("files"),
                                  data.port()));
            runner()->save();
            const int clicks = std::max(runs, 7);
            std::vector<QTreeWidgetItem*> items;
            for (int i = 0; i < clicks + 1; ++i) {
                tree()->addTreeItem(QStringLiteral("clicked-%1.dat").arg(clicked++, 6, 10, QChar('0')),
                                    QStringLiteral("1 KB "), QStringLiteral("1024"), QStringLiteral("application"),
                                    QStringLiteral("2024/01/01"), false, QString(), nullptr);
            }
            for (int i = 0; i < window.ui->treeWidget->topLevelItemCount(); ++i)
                items.push_back(window.ui->treeWidget->topLevelItem(i));
            std::vector<double> times;
            for (size_t i = 0; i < items.size(); ++i) {
                QCoreApplication::processEvents();
                const int before = queueModel()->rowCount();
                profiler("enable\n");
                const double start = nowMs();
                call(&window, "on_treeWidget_itemClicked", Q_ARG(QTreeWidgetItem*, items[i]), Q_ARG(bool, false));
                const double elapsed = nowMs() - start;
                profiler("disable\n");
                check(queueModel()->rowCount() == before + 1, QStringLiteral("a click appends one entry"));
                if (i > 0) // the first click is a warm-up
                    times.push_back(elapsed);
            }
            const double perClick = median(times);
            Row row{QStringLiteral("Queue click, %1 entries queued").arg(QLocale(QLocale::English).toString(size)),
                    ms(perClick), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("linear"), QString(), true};
            if (previousSize) {
                const double growth = perClick / previous;
                const double sizeRatio = double(size) / previousSize;
                row.ratio = QString::number(growth, 'f', 2) + QStringLiteral("× for ") + QString::number(sizeRatio) + QStringLiteral("×");
                row.target = QStringLiteral("≤ ") + QString::number(sizeRatio) + QStringLiteral("×");
                row.met = growth <= sizeRatio;
            }
            addRow(row);
            previous = perClick;
            previousSize = size;
        }
        // Emptied first, so that the stopped transfer's end starts nothing after it.
        clearQueue();
        stopTransfer();
        window.config.autosaveCheckbox->setCheckState(Qt::Unchecked);
        window.ui->treeWidget->clear();
        clearSaveFolder();
    }

private:
    // Commands to a perf control fifo, when one is named.
    static void profiler(const char* command)
    {
        static FILE* control = [] {
            const QByteArray path = qgetenv("BENCH_PERF_CONTROL");
            return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
        }();
        if (control) {
            std::fputs(command, control);
            std::fflush(control);
        }
    }

    // Before a measurement: deferred deletions done, freed memory returned, peak reset.
    void settle(bool keepTree = false)
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!keepTree)
            window.ui->treeWidget->clear();
        baseRss = settledRssKb();
        resetPeak();
    }

    QTemporaryDir work;
    RsyncDaemon data;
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

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    nameApplication();
    if (qEnvironmentVariableIsEmpty("BREVOLI_TEST_WORLD")) {
        std::fprintf(stderr, "Run this through tests/run-isolated.sh (scripts/bench.sh does).\n");
        return 2;
    }
    int runs = 5;
    QStringList only;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(5, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--only") && i + 1 < arguments.size())
            only = arguments[++i].split(',');
    }
    // The trace goes to a file, as it would for a program started from a desktop menu.
    const QByteArray traceFile = QDir::temp().filePath(QStringLiteral("brevoli-bench-trace.log")).toLocal8Bit();
    const int trace = ::open(traceFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (trace >= 0) {
        dup2(trace, 2);
        ::close(trace);
    }
    note(QStringLiteral("median of %1 runs after a warm-up; the trace goes to %2").arg(runs).arg(QString::fromLocal8Bit(traceFile)));
    note(QStringLiteral("load average at start: ") + loadAverage());

    Bench bench;
    bench.runs = runs;
    const auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    if (wanted("modules"))
        bench.moduleList();
    if (wanted("listing"))
        bench.listing(QStringLiteral("big"), 100000, 1.25, true);
    if (wanted("small-listing"))
        bench.listing(QStringLiteral("small"), 1000, 1.15, false);
    const TransferDirection download = TransferDirection::Download;
    const TransferDirection upload = TransferDirection::Upload;
    if (wanted("file"))
        bench.transfer(QStringLiteral("One 1 GiB file"), download, QStringLiteral("one.bin"), {qint64(1) << 30, 1, 1.03, 0.05, 0});
    if (wanted("folder"))
        bench.transfer(QStringLiteral("A folder of 5,000 small files"), download, QStringLiteral("many"),
                       {smallFilesBytes(5000), 5000, 1.10, 0.10, 0});
    if (wanted("tree"))
        bench.transfer(QStringLiteral("10,000 small files in 100 folders, queued whole"), download, QStringLiteral("tree"),
                       {treeBytes(100, 100), 10000, 1.10, 0.10, 100});
    if (wanted("names"))
        bench.transfer(QStringLiteral("100,000 empty files, queued whole"), download, QStringLiteral("names"),
                       {0, 100000, 1.25, 0, 250});
    if (wanted("upload")) {
        bench.transfer(QStringLiteral("Upload of one 1 GiB file"), upload, QStringLiteral("one.bin"),
                       {qint64(1) << 30, 1, 1.05, 0.05, 100});
        bench.transfer(QStringLiteral("Upload of a folder of 5,000 small files"), upload, QStringLiteral("many"),
                       {smallFilesBytes(5000), 5000, 1.05, 0.10, 100});
    }
    if (wanted("startup"))
        bench.startup();
    if (wanted("queue"))
        bench.queue();
    if (wanted("responsiveness"))
        bench.responsiveness();

    printTable();
    note(QStringLiteral("load average at end: ") + loadAverage());
    if (!failures.isEmpty()) {
        std::printf("Checks failed:\n  %s\n", qPrintable(failures.join(QStringLiteral("\n  "))));
        return 1;
    }
    return 0;
}
