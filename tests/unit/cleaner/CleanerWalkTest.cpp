/*
 * Checks how CleanSizeWalk measures folders and files. calculateAllocatedSize adds up the
 * allocated blocks of visible entries and never follows a link found inside the walk.
 * calculateDirSizeFallback adds up logical sizes and includes hidden entries; the allocated walk
 * falls back to it when it finds nothing. Each walk stops at its entry bounds, and a branch deeper
 * than the open-descriptor limit is still measured to its bottom. The helpers use lstat, so every
 * expected number describes an entry itself and never a link's target.
 */
#include "CleanerFixture.h"

#include "Services/Cleaner/CleanSizeWalk.h"

#include <sys/resource.h>

using namespace CleanerTest;

namespace {

// Allocated bytes of the entry itself, in 512-byte units as st_blocks counts them, or -1 when
// lstat fails. For example, 24 blocks give 12288.
qint64 blocks(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// Logical size of the entry itself. For a link this is the length of the path it stores.
qint64 sizeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

QString writeData(TestSupport::FixtureTree &tree, const QString &relative, int bytes)
{
    return tree.write(relative, QByteArray(bytes, 'x'));
}

} // namespace

TEST(CleanerWalk, AllocatedSizeCountsVisibleBlocksAndNeverFollowsLinksInside)
{
    TestSupport::FixtureTree tree;
    const QString a = writeData(tree, "top/a", 10000);
    const QString b = writeData(tree, "top/sub/b", 5000);
    writeData(tree, "top/.hidden", 50000);
    writeData(tree, "top/.hiddenDir/c", 50000);
    writeData(tree, "outside/big", 1000000);
    const QString link = tree.symlink(tree.filePath("outside"), "top/link");
    const QString fileLink = tree.symlink(tree.filePath("outside/big"), "top/fileLink");
    // Only the visible files and the two link entries count. The hidden file, the hidden folder
    // and outside/big are left out, and folders add no blocks of their own.
    const qint64 expected = blocks(a) + blocks(b) + blocks(link) + blocks(fileLink);
    // On a file system that reports no blocks, the equality would hold for nothing.
    ASSERT_GT(blocks(a), 0);

    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(tree.filePath("top")), expected);
    // A listed link to a folder is measured from the folder it points at.
    tree.symlink(tree.filePath("top"), "linkToTop");
    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(tree.filePath("linkToTop")), expected);

    EXPECT_EQ(CleanSizeWalk::getFileAllocatedSize(a), blocks(a));
    EXPECT_EQ(CleanSizeWalk::getFileAllocatedSize(fileLink), blocks(fileLink));
    // A missing entry yields 0, not the helper's -1.
    EXPECT_EQ(CleanSizeWalk::getFileAllocatedSize(tree.filePath("missing")), 0);
}

TEST(CleanerWalk, FallbackMeasuresLogicalSizesWithHiddenEntries)
{
    TestSupport::FixtureTree tree;
    writeData(tree, "hiddenOnly/.h", 5000);
    writeData(tree, "hiddenOnly/.d/x", 3000);
    writeData(tree, "outside/big", 1000000);
    const QString link = tree.symlink(tree.filePath("outside"), "hiddenOnly/.link");
    // The expected sum is 5000 + 3000 + the hidden folder .d's own size + the link's own size. The
    // root folder and the linked outside/big are not counted.
    const qint64 expected = 5000 + sizeOf(tree.filePath("hiddenOnly/.d")) + 3000 + sizeOf(link);

    // Everything is hidden, so the allocated walk finds nothing and falls back.
    EXPECT_EQ(CleanSizeWalk::calculateDirSizeFallback(tree.filePath("hiddenOnly")), expected);
    // The visible total is zero, so the allocated walk must give exactly the fallback's figure.
    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(tree.filePath("hiddenOnly")), expected);
    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(tree.mkdir("empty")), 0);
    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(tree.filePath("missing")), 0);
}

TEST(CleanerWalk, WalksStopAtTheirBounds)
{
    Fixture f;
    // 50,005 empty files; data in the first and in the last five of the listing.
    const QString many = f.tree.mkdir("many");
    for (int i = 0; i < 50005; ++i)
        QFile(many + QString("/f%1").arg(i)).open(QIODevice::WriteOnly);
    // The bound applies in listing order, not name order, so data is placed by the order the
    // directory returns.
    const QStringList order = listingOrder(many);
    ASSERT_EQ(order.size(), 50005);
    writeData(f.tree, "many/" + order.first(), 100);
    for (int i = 50000; i < 50005; ++i)
        writeData(f.tree, "many/" + order[i], 100);
    // The last five data files sit past the first 50,000 listed entries, so only the first file's
    // blocks count.
    EXPECT_EQ(CleanSizeWalk::calculateAllocatedSize(many), blocks(many + "/" + order.first()));

    // The large-file search looks at 20,000 locations of each root.
    const QString documents = f.tree.mkdir("home/Documents");
    for (int i = 0; i < 20001; ++i)
        QFile(documents + QString("/d%1").arg(i)).open(QIODevice::WriteOnly);
    const QStringList docs = listingOrder(documents);
    // The 20,000th location in listing order is inside the bound and is reported.
    f.file("home/Documents/" + docs[19999], 500000000);
    // This file is larger but lies just past the bound, so the search must miss it.
    f.file("home/Documents/" + docs[20000], 600000000);
    CleanerService engine(f.environment());
    const ScanRun run = runScan(engine, false);
    const CleanableItem *large = findItem(run.items, CleanCategory::LargeFiles);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(fileNames(*large), QStringList{docs[19999]});
}

TEST(CleanerWalk, ABranchDeeperThanTheDescriptorLimitIsMeasuredToTheBottom)
{
    TestSupport::FixtureTree tree;
    const QString side = writeData(tree, "top/side", 10000);
    int open = 0;
    // This ends one past the highest descriptor already open among the first 4096.
    for (int fd = 0; fd < 4096; ++fd)
        open = ::fcntl(fd, F_GETFD) != -1 ? fd + 1 : open;
    // A chain deeper than the descriptors this process may open, made one
    // level at a time relative to the last.
    const int limit = open + 80;
    const int depth = open + 160;
    int fd = ::open(QFile::encodeName(tree.filePath("top")).constData(), O_RDONLY | O_DIRECTORY);
    // Each folder is made relative to the previous folder's descriptor, which is then closed, so
    // only one descriptor is held and no long path is ever spelled out.
    for (int i = 0; i < depth && fd >= 0; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ASSERT_GE(fd, 0);
    const int file = ::openat(fd, "bottom", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(file, QByteArray(10000, 'x').constData(), 10000), 10000);
    struct stat bottom;
    ASSERT_EQ(::fstat(file, &bottom), 0);
    ::close(file);
    ::close(fd);
    // Folders add no allocated blocks, so only the bottom file and the side file count.
    const qint64 expected = qint64(bottom.st_blocks) * 512 + blocks(side);

    rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = rlim_t(limit);
    // Only the soft limit is lowered. It is restored after both walks and before any assertion can
    // return early.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const qint64 allocated = CleanSizeWalk::calculateAllocatedSize(tree.filePath("top"));
    const qint64 logical = CleanSizeWalk::calculateDirSizeFallback(tree.filePath("top"));
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(allocated, expected);
    // The two 10,000-byte files, plus each chain folder's own size, which is taken to equal
    // top/d's.
    EXPECT_EQ(logical, 10000 + 10000 + depth * sizeOf(tree.filePath("top/d")));
}
