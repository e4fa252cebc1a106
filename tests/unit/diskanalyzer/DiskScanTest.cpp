#include "Services/DiskAnalyzer/DiskDeepScan.h"
#include "Services/DiskAnalyzer/DiskScanRules.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::FixtureTree;

namespace {

// Files and folders made by their bytes, so names need not be UTF-8.
void makeFolder(const QByteArray &path)
{
    QByteArray at;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty()) {
            at += '/';
            continue;
        }
        at += (at.endsWith('/') ? "" : "/") + part;
        ::mkdir(at.constData(), 0755);
    }
}

void makeFile(const QByteArray &path, qint64 size)
{
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        makeFolder(path.left(path.lastIndexOf('/')));
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ASSERT_GE(fd, 0) << path.constData();
    if (size > 0) {
        ASSERT_EQ(::ftruncate(fd, size), 0);
    }
    ::close(fd);
}

// The sub-folder names of `folder` among `wanted`, in the order the file
// system lists them (the order the walk must keep).
QList<QByteArray> inListingOrder(const QByteArray &folder, const std::set<QByteArray> &wanted)
{
    QList<QByteArray> out;
    DIR *d = ::opendir(folder.constData());
    while (const dirent *e = d ? ::readdir(d) : nullptr) {
        if (wanted.contains(QByteArray(e->d_name)))
            out.append(folder + '/' + e->d_name);
    }
    if (d)
        ::closedir(d);
    return out;
}

template <typename T>
std::map<QByteArray, T> sorted(const QHash<QByteArray, T> &map)
{
    std::map<QByteArray, T> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.emplace(it.key(), it.value());
    return out;
}

void expectSameMaps(const ScanMaps &actual, const ScanMaps &expected)
{
    EXPECT_EQ(sorted(actual.dirSizes), sorted(expected.dirSizes));
    EXPECT_EQ(sorted(actual.dirChildren), sorted(expected.dirChildren));
    EXPECT_EQ(sorted(actual.dirFileCounts), sorted(expected.dirFileCounts));
}

DiskDeepScan::Outcome scan(const QByteArray &root, int threads, TreeWalker::Policy policy = {},
                           std::function<void(qint64, const QByteArray &)> progress = {})
{
    DiskDeepScan::Options options;
    options.policy = std::move(policy);
    options.threads = threads;
    options.progress = std::move(progress);
    return DiskDeepScan::performDeepScan(root, options);
}

class DiskScanThreads : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST(DiskScanRules, SetsHoldTheirNamesExactly)
{
    EXPECT_EQ(DiskScanRules::skipRoot().size(), 18u);
    EXPECT_EQ(DiskScanRules::skipLibrary().size(), 71u);
    EXPECT_EQ(DiskScanRules::skipDeveloper().size(), 3u);
    struct Case
    {
        const char *parent;
        const char *name;
        bool skipped;
    } cases[] = {
        {"/", "System", true},         {"/", "media", true},          {"/", "mnt", true},
        {"/", "run", true},            {"/", ".vol", true},           {"/", "Users", false},
        {"/", "system", false},        {"/Volumes/X", "usr", false},  {"/Library", "Caches", true},
        {"/home/a/Library", "Logs", true}, {"/home/a/MyLibrary", "Caches", false},
        {"/home/a/Library", "caches", false}, {"/home/a/Library/Caches", "x", false},
        {"/a/Developer", "Xcode", true}, {"/a/MyDeveloper", "Xcode", false},
        {"/a/Developer", "Tools", false}, {"/a/Library", "com.apple.iTunesCloud", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiskScanRules::isSkipped(c.parent, c.name), c.skipped) << c.parent << " " << c.name;
}

// The three maps of a tree with every rule in it, walked one folder at a time
// and in parallel.
TEST_P(DiskScanThreads, FixtureTreeGivesTheMapsExactly)
{
    FixtureTree tree;
    const QByteArray p = QFile::encodeName(tree.path());
    const QByteArray newline = "new\nline";
    const QByteArray notUtf8 = "bad\xff\xfe";
    makeFile(p + "/.hidden.txt", 5);
    makeFile(p + "/.hiddenDir/f", 7);
    makeFile(p + "/root1.txt", 10);
    makeFile(p + "/root2.bin", 20);
    makeFile(p + "/Library/Caches/c.txt", 100);
    makeFile(p + "/Library/Docs/d.txt", 30);
    makeFile(p + "/Work/Library/Caches", 40); // a file named like a skipped folder
    makeFile(p + "/MyLibrary/Caches/m.txt", 50);
    makeFile(p + "/x/Developer/Xcode/big", 60);
    makeFile(p + "/x/Developer/Tools/t", 70);
    makeFile(p + "/" + newline + "/n.txt", 80);
    makeFile(p + "/" + notUtf8 + "/b.txt", 90);
    ASSERT_EQ(::symlink("MyLibrary", (p + "/linkToDir").constData()), 0); // st_size 9

    const DiskDeepScan::Outcome out = scan(p, GetParam());

    ScanMaps expected;
    expected.dirChildren = {
        {p, inListingOrder(p, {"Library", "Work", "MyLibrary", "x", newline, notUtf8})},
        {p + "/Library", {p + "/Library/Docs"}},
        {p + "/Work", {p + "/Work/Library"}},
        {p + "/MyLibrary", {p + "/MyLibrary/Caches"}},
        {p + "/x", {p + "/x/Developer"}},
        {p + "/x/Developer", {p + "/x/Developer/Tools"}},
    };
    expected.dirSizes = {
        {p, 10 + 20 + 9 + 30 + 50 + 70 + 80 + 90},
        {p + "/Library", 30}, {p + "/Library/Docs", 30},
        {p + "/MyLibrary", 50}, {p + "/MyLibrary/Caches", 50},
        {p + "/x", 70}, {p + "/x/Developer", 70}, {p + "/x/Developer/Tools", 70},
        {p + "/" + newline, 80}, {p + "/" + notUtf8, 90},
    };
    expected.dirFileCounts = {
        {p, 8},
        {p + "/Library", 1}, {p + "/Library/Docs", 1},
        {p + "/Work", 0}, {p + "/Work/Library", 0},
        {p + "/MyLibrary", 1}, {p + "/MyLibrary/Caches", 1},
        {p + "/x", 1}, {p + "/x/Developer", 1}, {p + "/x/Developer/Tools", 1},
        {p + "/" + newline, 1}, {p + "/" + notUtf8, 1},
    };
    expectSameMaps(out.result.maps(), expected);
    EXPECT_EQ(out.files, 8);
    EXPECT_FALSE(out.cancelled);

    // A trailing "/" on the root changes no key.
    expectSameMaps(scan(p + "/", GetParam()).result.maps(), expected);
}

TEST_P(DiskScanThreads, MissingFileOrPseudoRootGivesEmptyMaps)
{
    FixtureTree tree;
    const QByteArray p = QFile::encodeName(tree.path());
    makeFile(p + "/file", 3);
    makeFile(p + "/dir/a", 3);
    EXPECT_TRUE(scan(p + "/missing", GetParam()).result.maps().isEmpty());
    EXPECT_TRUE(scan(p + "/file", GetParam()).result.maps().isEmpty());

    TreeWalker::Policy policy;
    policy.filesystemOf = [](int, const struct stat &) { return 0x9fa0ul; }; // proc
    const DiskDeepScan::Outcome refused = scan(p, GetParam(), policy);
    EXPECT_TRUE(refused.result.maps().isEmpty());
    EXPECT_EQ(refused.files, 0);

    // A folder holding no files: listed, no size, no count for the root.
    makeFolder(p + "/empty/inner");
    const ScanMaps only = scan(p + "/empty", GetParam()).result.maps();
    EXPECT_EQ(sorted(only.dirChildren), (std::map<QByteArray, QList<QByteArray>>{{p + "/empty", {p + "/empty/inner"}}}));
    EXPECT_EQ(sorted(only.dirFileCounts), (std::map<QByteArray, qint64>{{p + "/empty/inner", 0}}));
    EXPECT_TRUE(only.dirSizes.isEmpty());
}

// A second file system faked through the device seam: a real one is entered
// and counted, a pseudo one is neither entered nor listed.
TEST_P(DiskScanThreads, EntersRealMountsNeverPseudoOnes)
{
    FixtureTree tree;
    const QByteArray p = QFile::encodeName(tree.path());
    makeFile(p + "/real/disk/a", 10);
    makeFile(p + "/procfs/self/status", 20);
    makeFile(p + "/plain/f", 5);
    struct stat procStat = {};
    ASSERT_EQ(::stat((p + "/procfs").constData(), &procStat), 0);

    const MountIdentity mounts = TestSupport::fakeMounts({tree.filePath("real"), tree.filePath("procfs")});
    TreeWalker::Policy policy;
    policy.mountOf = TreeWalker::mountSeam(mounts);
    const ino_t procInode = procStat.st_ino;
    policy.filesystemOf = [procInode](int, const struct stat &st) {
        return st.st_ino == procInode ? 0x9fa0ul : 0xef53ul; // proc, ext4
    };
    const ScanMaps r = scan(p, GetParam(), policy).result.maps();
    EXPECT_EQ(r.dirSizes.value(p), 15);
    EXPECT_EQ(r.dirSizes.value(p + "/real/disk"), 10);
    EXPECT_EQ(r.dirFileCounts.value(p + "/real"), 1);
    EXPECT_FALSE(r.dirFileCounts.contains(p + "/procfs"));
    EXPECT_FALSE(r.dirChildren.value(p).contains(p + "/procfs"));
    EXPECT_EQ(r.dirChildren.value(p).size(), 2);
}

// Progress: one post per 2,000 counted files (hidden and skipped entries are
// not counted), each carrying a folder of the walk; the count returned is
// the final one.
TEST_P(DiskScanThreads, ProgressEveryTwoThousandFiles)
{
    struct Case
    {
        int files;
        int posts;
    } cases[] = {{4000, 2}, {1999, 0}, {2000, 1}};
    for (const Case &c : cases) {
        FixtureTree tree;
        const QByteArray p = QFile::encodeName(tree.path());
        for (int i = 0; i < c.files; ++i)
            makeFile(p + "/d" + QByteArray::number(i % 3) + "/f" + QByteArray::number(i), 1);
        makeFile(p + "/.hidden", 1);
        makeFile(p + "/Library/Caches/skipped", 1);
        std::mutex lock;
        std::vector<std::pair<qint64, QByteArray>> posts;
        const DiskDeepScan::Outcome out = scan(p, GetParam(), {}, [&](qint64 n, const QByteArray &folder) {
            std::lock_guard guard(lock);
            posts.emplace_back(n, folder);
        });
        EXPECT_EQ(out.files, c.files);
        ASSERT_EQ(int(posts.size()), c.posts) << c.files;
        for (const auto &[n, folder] : posts) {
            EXPECT_GE(n, 2000);
            EXPECT_TRUE(folder.startsWith(p + "/d")) << folder.constData();
        }
    }
}

// The single pass stops at the entry after the cancel flag is set: no file
// is counted after the post that set it.
TEST(DiskScan, CancelStopsWithinOneEntry)
{
    FixtureTree tree;
    const QByteArray p = QFile::encodeName(tree.path());
    for (int i = 0; i < 5000; ++i)
        makeFile(p + "/d/f" + QByteArray::number(i), 1);

    for (int threads : {1, 4}) {
        std::atomic<bool> cancel{false};
        TreeWalker::Policy policy;
        policy.cancel = &cancel;
        std::atomic<qint64> seen{0};
        const DiskDeepScan::Outcome out = scan(p, threads, policy, [&](qint64 n, const QByteArray &) {
            seen = n;
            cancel = true;
        });
        EXPECT_TRUE(out.cancelled);
        EXPECT_EQ(out.files, seen.load()) << threads;
        EXPECT_LT(out.files, 5000);
    }
    std::atomic<bool> early{true};
    TreeWalker::Policy policy;
    policy.cancel = &early;
    EXPECT_EQ(scan(p, 4, policy).files, 0);
    EXPECT_EQ(scan(p, 1, policy).files, 0);
}

// Parallel and single walks agree on a tree wide and deep enough for every
// path of the parallel walker (tasks per folder, and whole subtrees below
// the split depth), whatever the number of workers; so does a root whose own
// path ends in "/Library", whose entries the skip rules filter.
TEST(DiskScan, ParallelMatchesSinglePass)
{
    FixtureTree tree;
    const QByteArray p = QFile::encodeName(tree.path());
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 400; ++i) {
        QByteArray path = p;
        const int depth = 1 + int(next() % 5);
        for (int d = 0; d < depth; ++d)
            path += "/n" + QByteArray::number(next() % 4);
        makeFile(path + "/f" + QByteArray::number(i), qint64(next() % 1000));
    }
    QByteArray deep = p + "/deep";
    for (int d = 0; d < 40; ++d) {
        deep += "/l" + QByteArray::number(d);
        makeFile(deep + "/f", d);
        makeFolder(deep + "/side" + QByteArray::number(d % 3));
        makeFile(deep + "/Library/Logs/x", 1000);
        makeFile(deep + "/Library/Docs/y", 10);
    }
    const DiskDeepScan::Outcome single = scan(p, 1);
    EXPECT_EQ(single.files, 480);
    for (int threads : {3, 8}) {
        const DiskDeepScan::Outcome parallel = scan(p, threads);
        expectSameMaps(parallel.result.maps(), single.result.maps());
        EXPECT_EQ(parallel.files, single.files) << threads;
    }

    const QByteArray library = p + "/deep/l0/Library";
    const ScanMaps inLibrary = scan(library, 1).result.maps();
    EXPECT_EQ(inLibrary.dirChildren.value(library), QList<QByteArray>{library + "/Docs"});
    EXPECT_EQ(inLibrary.dirSizes.value(library), 10);
    for (int threads : {3, 8})
        expectSameMaps(scan(library, threads).result.maps(), inLibrary);
}

INSTANTIATE_TEST_SUITE_P(Walks, DiskScanThreads, ::testing::Values(1, 4));
