// Several commands timed as processes, round after round, each round starting
// one command further along, so that on a busy machine no side always goes
// first (cold caches) or last (after a burst of the others' work).
#pragma once

#include "ChildRun.h"
#include "Median.h"

#include <cmath>
#include <string>
#include <vector>

struct RunTimes
{
    // One entry per round, NaN where that round's run failed.
    std::vector<double> cpuSeconds;
    std::vector<double> wallSeconds;
    std::vector<double> peakMiB;
    int failed = 0;

    bool anyRan() const { return failed < int(cpuSeconds.size()); }
    double medianCpu() const { return medianOfRan(cpuSeconds, {}); }
    double medianWall() const { return medianOfRan(wallSeconds, {}); }
    double medianPeakMiB() const { return medianOfRan(peakMiB, {}); }
    // The median over the rounds where both ran of this run less `floor`'s
    // run in the same round: pairs close in time, so a slow stretch of the
    // machine counts on both sides of each difference.
    double medianCpuLess(const RunTimes &floor) const { return medianOfRan(cpuSeconds, floor.cpuSeconds); }
    double medianWallLess(const RunTimes &floor) const { return medianOfRan(wallSeconds, floor.wallSeconds); }

private:
    static double medianOfRan(const std::vector<double> &a, const std::vector<double> &minus)
    {
        std::vector<double> v;
        for (size_t i = 0; i < a.size(); ++i) {
            const double m = minus.empty() ? 0.0 : (i < minus.size() ? minus[i] : std::nan(""));
            if (!std::isnan(a[i]) && !std::isnan(m))
                v.push_back(a[i] - m);
        }
        return median(v);
    }
};

// Runs each of `commands` `rounds` times with runChild; round r runs them in
// the order r, r+1, ... (modulo the count). The times of each command, in the
// order of `commands`; a run that failed is counted and timed as NaN. Blocks the
// calling thread; never runs two commands at once.
inline std::vector<RunTimes> runInterleaved(const std::vector<std::vector<std::string>> &commands, int rounds)
{
    std::vector<RunTimes> times(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t j = 0; j < commands.size(); ++j) {
            const size_t k = (size_t(round) + j) % commands.size();
            const auto run = runChild(commands[k]);
            times[k].cpuSeconds.push_back(run ? run->cpuSeconds : std::nan(""));
            times[k].wallSeconds.push_back(run ? run->wallSeconds : std::nan(""));
            times[k].peakMiB.push_back(run ? run->peakMiB : std::nan(""));
            times[k].failed += run ? 0 : 1;
        }
    }
    return times;
}
