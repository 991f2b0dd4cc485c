#pragma once

#include <cstdio>

#include <sys/resource.h>

// What the process has cost so far, all its threads together, also those that have ended: CPU
// time, and wake-ups counted as the times a thread gave up the CPU to wait (voluntary context
// switches); each ends with the thread being woken again.
struct ProcessCost
{
    double cpuSeconds = 0;
    long wakeups = 0;

    static ProcessCost now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
                u.ru_nvcsw};
    }
    ProcessCost operator-(const ProcessCost& earlier) const
    {
        return {cpuSeconds - earlier.cpuSeconds, wakeups - earlier.wakeups};
    }
    // One line that bench/run_cost.sh reads: "<what>: <cpu> s of CPU time, <n> wake-ups over <s> s".
    void print(const char* what, int seconds) const
    {
        std::printf("%s: %.3f s of CPU time, %ld wake-ups over %d s\n", what, cpuSeconds, wakeups, seconds);
        std::fflush(stdout);
    }
};
