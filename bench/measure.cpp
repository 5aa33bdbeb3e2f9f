// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "measure.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

// Declared here for posix_spawn in runChild, which passes the current environment on with
// overrides merged in.
extern char** environ;

double nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Monotonic, so changes to the system clock do not bend measured durations; seconds and
    // nanoseconds are both turned into milliseconds.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

namespace {

double cpuMs(const rusage& usage)
{
    // Adds user and system time; for example 1 s user, 0 s system, 500000 µs and 250000 µs give
    // 1000 + 750 = 1750 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

} // namespace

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

long settledRssKb()
{
    // Returns freed heap memory to the system first, so VmRSS shows what is still in use rather
    // than what malloc kept.
    malloc_trim(0);
    return statusKb("VmRSS");
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

ChildResult runChild(const QString& program, const QStringList& arguments, const QString& output,
                     const std::map<QByteArray, QByteArray>& environment)
{
    // One report file serves every call, and it is removed before each run so that a run whose
    // spawner writes nothing cannot pick up an older report.
    static QTemporaryDir reports;
    const QString report = reports.filePath(QStringLiteral("report"));
    QFile::remove(report);
    // bench_spawn's own usage: REPORT, OUTPUT, then the program and its arguments; the byte arrays
    // stay alive while argv points into them.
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
        // An inherited variable is dropped when the map overrides it, and the map's entries are
        // appended, so each name appears once.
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
    // argv[0] is used as a path, not searched in PATH; a failed spawn, or a report without exactly
    // four fields, leaves the default result with status -1.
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
    // For {3, 1, 2} the middle is 2; for {4, 1, 3, 2} it is (2 + 3) / 2 = 2.5; an empty list gives
    // NaN.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool handleEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const double end = nowMs() + timeoutMs;
    // Wakes the wait now and then, should nothing else happen; seldom, as it wakes the
    // window's thread, whose CPU is measured.
    QTimer tick;
    tick.start(250);
    while (!condition()) {
        // The deadline is checked only after a wake, so without other events it can pass by up to
        // one 250 ms tick.
        if (nowMs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
