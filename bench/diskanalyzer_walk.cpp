// The Disk Analyzer's folder-size walk beside `du -s` and, when installed,
// `gdu --non-interactive --summarize`, over generated trees of about 250,000
// and 1,000,000 files. Every side is a whole process (ours is bench_diskwalk,
// which links the engine only), run in rotating order round after round
// (InterleavedRuns.h), with its wall time, processor time (every thread, user
// and system) and peak resident memory taken from the kernel. Then the same
// on two cores (taskset -c 0,1), and Select All with its selected size on the
// scanned tree of the smaller size.
//
//     bench_diskanalyzer_walk [rounds] [files ...]
//
// The machine may be shared: the load average is printed beside every table,
// and every figure is the median of the rounds.

#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Tree
{
    long files = 0;
    long folders = 0;
};

// `groups` groups x 20 sets x 50 leaves; 5 files per leaf and 2 per set, so
// 5,040 files per group; sizes spread (sparse, so nothing is written).
Tree generate(const std::string &root, int groups)
{
    Tree tree;
    auto mk = [&](const std::string &p) {
        if (::mkdir(p.c_str(), 0755) == 0)
            ++tree.folders;
    };
    auto file = [&](const std::string &p, off_t size) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        if (::ftruncate(fd, size) != 0)
            std::perror("ftruncate");
        ::close(fd);
        ++tree.files;
    };
    for (int g = 0; g < groups; ++g) {
        const std::string group = root + "/group" + std::to_string(g);
        mk(group);
        for (int s = 0; s < 20; ++s) {
            const std::string set = group + "/set" + std::to_string(s);
            mk(set);
            file(set + "/index.db", 4096 * (s + 1));
            file(set + "/notes.txt", 100 + g);
            for (int l = 0; l < 50; ++l) {
                const std::string leaf = set + "/leaf" + std::to_string(l);
                mk(leaf);
                for (int f = 0; f < 5; ++f)
                    file(leaf + "/file" + std::to_string(f) + ".dat", 1000 + ((g * 31 + s * 7 + l * 3 + f) % 90000));
            }
        }
    }
    return tree;
}

bool installed(const char *tool)
{
    const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

std::string firstLine(const std::vector<std::string> &argv)
{
    std::string command;
    for (const std::string &a : argv)
        command += "'" + a + "' ";
    std::FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return {};
    char line[256] = {};
    if (!std::fgets(line, sizeof line, p))
        line[0] = '\0';
    ::pclose(p);
    std::string out(line);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

struct Side
{
    std::string name;
    std::vector<std::string> argv;
};

void compare(const std::vector<Side> &sides, int rounds, bool twoCores)
{
    std::vector<std::vector<std::string>> commands;
    for (const Side &s : sides) {
        std::vector<std::string> argv = s.argv;
        if (twoCores)
            argv.insert(argv.begin(), {"taskset", "-c", "0,1"});
        commands.push_back(argv);
    }
    // Warm the caches the same way for every side.
    for (const auto &argv : commands)
        runChild(argv);
    const std::string before = loadAverage();
    const std::vector<RunTimes> times = runInterleaved(commands, rounds);
    const std::string after = loadAverage();
    const RunTimes &du = times[1];
    std::printf("\n%s, median of %d rounds in rotating order (load %s before, %s after)\n",
                twoCores ? "two cores (taskset -c 0,1)" : "all cores", rounds, before.c_str(), after.c_str());
    std::printf("  %-40s %9s %8s %9s %8s %9s\n", "", "wall ms", "x du", "cpu ms", "x du", "peak MiB");
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const RunTimes &t = times[i];
        if (!t.anyRan()) {
            std::printf("  %-40s failed\n", sides[i].name.c_str());
            continue;
        }
        std::printf("  %-40s %9.1f %8.2f %9.1f %8.2f %9.1f%s\n", sides[i].name.c_str(), t.medianWall() * 1000,
                    t.medianWall() / du.medianWall(), t.medianCpu() * 1000, t.medianCpu() / du.medianCpu(),
                    t.medianPeakMiB(), t.failed ? " (some runs failed)" : "");
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<long> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {250'000, 1'000'000};

    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    std::string ours(self);
    ours = ours.substr(0, ours.rfind('/')) + "/bench_diskwalk";
    if (::access(ours.c_str(), X_OK) != 0) {
        std::printf("%s is missing: build the bench_diskwalk target\n", ours.c_str());
        return 1;
    }
    const bool haveGdu = installed("gdu");
    if (!haveGdu)
        std::printf("gdu not installed: its rows are left out\n");

    std::string selectRoot;
    std::vector<std::unique_ptr<QTemporaryDir>> temps;
    for (long wanted : sizes) {
        temps.push_back(std::make_unique<QTemporaryDir>());
        const std::string root = QFile::encodeName(temps.back()->filePath(QStringLiteral("tree"))).toStdString();
        ::mkdir(root.c_str(), 0755);
        const int groups = std::max(1, int((wanted + 2520) / 5040));
        std::printf("\n=== generating about %ld files in %s (load %s) ...\n", wanted, root.c_str(),
                    loadAverage().c_str());
        const Tree tree = generate(root, groups);
        std::printf("=== %ld files in %ld folders; our walk reads (files, folders, bytes): %s\n", tree.files,
                    tree.folders, firstLine({ours, "walk", root}).c_str());
        if (selectRoot.empty())
            selectRoot = root;

        std::vector<Side> sides = {
            {"ours: walk", {ours, "walk", root}},
            {"du -s", {"du", "-s", root}},
            {"ours: walk, tree and index (a scan)", {ours, "scan", root}},
            {"ours: walk, one worker", {ours, "walk", root, "1"}},
        };
        if (haveGdu)
            sides.push_back({"gdu --non-interactive --summarize", {"gdu", "--non-interactive", "--summarize", root}});
        compare(sides, rounds, false);
        compare(sides, rounds, true);
    }

    std::vector<double> selectMs;
    std::string sample;
    for (int r = 0; r < rounds; ++r) {
        sample = firstLine({ours, "select-all", selectRoot});
        selectMs.push_back(std::atof(sample.c_str()));
    }
    std::printf("\nSelect All + selected size on the scanned tree (ms, ids, bytes): %s; median %.2f ms (load %s)\n",
                sample.c_str(), median(selectMs), loadAverage().c_str());
    return 0;
}
