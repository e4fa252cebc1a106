// Several commands timed as processes, round after round, each round starting
// one command further along, so that on a busy machine no side always goes
// first (cold caches) or last (after a burst of the others' work).
#pragma once

#include "ChildRun.h"
#include "Median.h"

#include <string>
#include <vector>

struct RunTimes
{
    std::vector<double> cpuSeconds;
    std::vector<double> wallSeconds;
    int failed = 0;

    double medianCpu() const { return median(cpuSeconds); }
    double medianWall() const { return median(wallSeconds); }
};

// Runs each of `commands` `rounds` times with runChild; round r runs them in
// the order r, r+1, ... (modulo the count). The times of each command, in the
// order of `commands`; a run that failed is counted, not timed. Blocks the
// calling thread; never runs two commands at once.
inline std::vector<RunTimes> runInterleaved(const std::vector<std::vector<std::string>> &commands, int rounds)
{
    std::vector<RunTimes> times(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t j = 0; j < commands.size(); ++j) {
            const size_t k = (size_t(round) + j) % commands.size();
            if (const auto run = runChild(commands[k])) {
                times[k].cpuSeconds.push_back(run->cpuSeconds);
                times[k].wallSeconds.push_back(run->wallSeconds);
            } else {
                ++times[k].failed;
            }
        }
    }
    return times;
}
