// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BENCH_MEASURE_H
#define BENCH_MEASURE_H

// Clocks, memory, child processes and waits, as the benchmarks measure them.
#include <QAbstractItemModel>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Monotonic wall time, and the CPU time of this process and of its reaped children.
double nowMs();
double ownCpuMs();
double childrenCpuMs();

// A field of /proc/self/status in kB.
long statusKb(const char* field);
// The resident size once freed memory has gone back to the system.
long settledRssKb();
// Lets VmHWM start again from the current resident size.
void resetPeak();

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
                     const std::map<QByteArray, QByteArray>& environment = {});

double median(std::vector<double> values);

// Until the condition holds, handling events; false when the bound passed first.
bool handleEventsUntil(const std::function<bool()>& condition, int timeoutMs);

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

#endif // BENCH_MEASURE_H
