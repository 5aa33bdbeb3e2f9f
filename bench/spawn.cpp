// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs one program for the benchmark and reports what it cost: wall time from fork to
// reaping, CPU time (its own and its children's) and peak resident size.
//
// Usage: bench_spawn REPORT OUTPUT PROGRAM [ARGUMENTS...]
// OUTPUT "|" sends the program's output into a pipe that this process reads and drops,
// as the least any reader of the program's output does.
//
// The peak size is why this exists: a process records the peak of the address space it
// leaves at exec, so a program started straight from the benchmark would report the
// benchmark's own size. Started from this small process, it reports its own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s REPORT OUTPUT PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const bool piped = std::strcmp(argv[2], "|") == 0;
    int pipeEnds[2] = {-1, -1};
    if (piped && pipe(pipeEnds) != 0)
        return 2;
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open("/dev/null", O_RDONLY);
        const int output = piped ? pipeEnds[1] : open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0)
            _exit(126);
        if (piped)
            close(pipeEnds[0]);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    if (pid < 0)
        return 2;
    if (piped) {
        close(pipeEnds[1]);
        static char buffer[65536];
        for (;;) {
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR))
                break;
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    rusage usage;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double wallMs = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    FILE* report = std::fopen(argv[1], "w");
    if (!report)
        return 2;
    std::fprintf(report, "%.3f %.3f %ld %d\n", wallMs, cpuMs, usage.ru_maxrss,
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fclose(report);
    return 0;
}
