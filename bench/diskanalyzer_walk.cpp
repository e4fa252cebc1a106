// Times the Disk Analyzer's folder-size walk over a generated tree of about
// 300,000 entries in 50,000 folders beside `du -s` and, when installed,
// `gdu --non-interactive --summarize`, all warm and in one run, each a child
// process so its peak resident memory is its own (wait4). Then the same with
// two cores (taskset -c 0,1), and the cost of "Select All" with its selected
// size on the resulting tree.
//
//     bench_diskanalyzer_walk [rounds]
//
// The machine may be shared: the load average is printed before and after,
// and every figure is the median of the rounds.

#include "Services/DiskAnalyzer/DiskDeepScan.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskSelection.h"
#include "Services/DiskAnalyzer/DiskTree.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 50 groups x 20 sets x 50 leaves: 51,050 folders; 5 files per leaf and 2 per
// set: 252,000 files, sizes spread (sparse, so nothing is written).
void generate(const std::string &root, long &files, long &folders)
{
    files = folders = 0;
    auto mk = [&](const std::string &p) {
        if (::mkdir(p.c_str(), 0755) == 0)
            ++folders;
    };
    auto file = [&](const std::string &p, off_t size) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        if (::ftruncate(fd, size) != 0)
            std::perror("ftruncate");
        ::close(fd);
        ++files;
    };
    for (int g = 0; g < 50; ++g) {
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
}

std::string loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readAll().trimmed().toStdString();
}

struct Run
{
    double ms = 0;       // wall time of the child process
    long peakKiB = 0;    // its peak resident memory
    std::string output;  // its first line of output
};

// Runs `argv` in a child (pinned to cores 0 and 1 when `twoCores`), waits,
// and returns its wall time, peak resident memory and first output line.
Run spawn(const std::vector<std::string> &argv, bool twoCores)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (twoCores) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            CPU_SET(1, &set);
            ::sched_setaffinity(0, sizeof(set), &set);
        }
        ::dup2(pipeFds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, std::size_t(got));
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage = {};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.ms = msSince(start);
    run.peakKiB = usage.ru_maxrss;
    run.output = out.substr(0, out.find('\n'));
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Helper mode: one walk, printing "<walk ms> <files> <folders> <root bytes>".
int walkOnce(const char *root, int threads)
{
    DiskDeepScan::Options options;
    options.threads = threads;
    const auto start = Clock::now();
    const DiskDeepScan::Outcome out = DiskDeepScan::performDeepScan(QByteArray(root), options);
    const double ms = msSince(start);
    std::printf("%.1f %lld %lld %lld\n", ms, static_cast<long long>(out.files),
                static_cast<long long>(out.result.dirFileCounts.size()),
                static_cast<long long>(out.result.dirSizes.value(QByteArray(root))));
    return 0;
}

// Helper mode: walk, build the tree and the index, then time Select All and
// its selected size: "<build ms> <select ms> <selected ids> <selected bytes> <top-level bytes>".
int selectAllOnce(const char *root)
{
    DiskDeepScan::Outcome out = DiskDeepScan::performDeepScan(QByteArray(root), {});
    const auto buildStart = Clock::now();
    const DiskTree tree(std::make_shared<ScanResult>(std::move(out.result)), QByteArray(root));
    DiskItemIndex index;
    index.flattenAllItems(tree.rootItems());
    const double buildMs = msSince(buildStart);
    DiskSelection selection(index);
    const auto start = Clock::now();
    selection.selectAll();
    const qint64 total = selection.totalSelectedSize();
    const double selectMs = msSince(start);
    qint64 topLevel = 0;
    for (const DiskItemPtr &item : tree.rootItems())
        topLevel += item->size;
    std::printf("%.1f %.2f %lld %lld %lld\n", buildMs, selectMs, static_cast<long long>(selection.count()),
                static_cast<long long>(total), static_cast<long long>(topLevel));
    return 0;
}

bool installed(const char *tool)
{
    const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--walk") == 0)
        return walkOnce(argv[2], argc > 3 ? std::atoi(argv[3]) : 0);
    if (argc == 3 && std::strcmp(argv[1], "--select-all") == 0)
        return selectAllOnce(argv[2]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir temp;
    const std::string root = QFile::encodeName(temp.filePath(QStringLiteral("tree"))).toStdString();
    ::mkdir(root.c_str(), 0755);
    long files = 0;
    long folders = 0;
    std::printf("load average before: %s\n", loadAverage().c_str());
    std::printf("generating in %s ...\n", root.c_str());
    generate(root, files, folders);
    std::printf("generated %ld files in %ld folders (%ld entries)\n", files, folders, files + folders);

    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    const bool haveGdu = installed("gdu");

    struct Tool
    {
        const char *name;
        std::vector<std::string> argv;
    };
    std::vector<Tool> tools = {
        {"ours (walk)", {self, "--walk", root}},
        {"du -s", {"du", "-s", root}},
    };
    if (haveGdu)
        tools.push_back({"gdu --non-interactive --summarize", {"gdu", "--non-interactive", "--summarize", root}});
    else
        std::printf("gdu not installed: skipped\n");

    for (bool twoCores : {false, true}) {
        // Warm the caches the same way for every tool.
        for (const Tool &t : tools)
            spawn(t.argv, twoCores);
        std::vector<std::vector<double>> wall(tools.size()), peak(tools.size());
        std::vector<double> inner;
        std::string sample;
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t i = 0; i < tools.size(); ++i) {
                const Run run = spawn(tools[i].argv, twoCores);
                wall[i].push_back(run.ms);
                peak[i].push_back(double(run.peakKiB));
                if (i == 0) {
                    inner.push_back(std::atof(run.output.c_str()));
                    sample = run.output;
                }
            }
        }
        const double du = median(wall[1]);
        std::printf("\n%s, median of %d warm rounds (walk ms, files, folders, bytes: %s)\n",
                    twoCores ? "two cores (taskset -c 0,1)" : "all cores", rounds, sample.c_str());
        std::printf("  %-36s %9s %9s %11s\n", "", "wall ms", "x du -s", "peak MiB");
        for (std::size_t i = 0; i < tools.size(); ++i) {
            std::printf("  %-36s %9.1f %9.2f %11.1f\n", tools[i].name, median(wall[i]), median(wall[i]) / du,
                        median(peak[i]) / 1024.0);
        }
        std::printf("  %-36s %9.1f %9.2f   (inside the process, without its start-up)\n", "ours (walk only)",
                    median(inner), median(inner) / du);
    }

    std::vector<double> selectMs;
    std::string selectSample;
    for (int r = 0; r < rounds; ++r) {
        const Run run = spawn({self, "--select-all", root}, false);
        selectSample = run.output;
        double build = 0, select = 0;
        std::sscanf(run.output.c_str(), "%lf %lf", &build, &select);
        selectMs.push_back(select);
    }
    std::printf("\nSelect All on the tree (build ms, select ms, ids, selected bytes, top-level bytes): %s\n",
                selectSample.c_str());
    std::printf("  Select All + selected size, median: %.2f ms\n", median(selectMs));
    std::printf("\nload average after: %s\n", loadAverage().c_str());
    return 0;
}
