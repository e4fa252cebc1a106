/*
 * Walks real folders built on disk and checks what the tree walker reports. A Recorder visitor
 * logs each visit, leave and refusal as paths relative to the root, and each test compares the
 * walk's end reason, counts and order against a known layout. Policies steer each walk: entry
 * caps, hidden-name skipping, a cancel flag, a limit on open folders, root-link following, and
 * seams (mountOf, filesystemOf, openFolder) that fake mounts, file system types and folders that
 * will not open. Helpers build trees with FixtureTree or raw *at calls, and count this process's
 * descriptors through /proc/self/fd.
 */
#include "Platform/TreeWalker.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::FixtureTree;
using Answer = TreeWalker::Answer;
using End = TreeWalker::End;
using Kind = TreeWalker::Kind;

namespace {

// Encodes the Qt path the way QFile encodes file names, so Recorder::root can be compared byte for
// byte with the prefix of Entry::path().
std::string bytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Records every call, with paths relative to the root.
struct Recorder final : TreeWalker::Visitor
{
    // Must be set before the walk, because relative() drops root.size() + 1 bytes (the root and
    // its slash) from every entry path.
    std::string root;
    std::vector<std::string> visited;    // in order
    std::vector<std::string> left;       // folders left, in order
    // Each refusal is kept with the relative path of the entry refused, in the order the walker
    // reported it.
    std::vector<std::pair<std::string, TreeWalker::Refusal>> refusals;
    // Parallel to visited: kinds[i] is the kind the walker gave visited[i].
    std::vector<Kind> kinds;
    // The default enters folders and skips everything else; tests replace it to enter everything
    // or to inspect each entry as it comes.
    std::function<Answer(const TreeWalker::Entry &)> answer = [](const TreeWalker::Entry &e) {
        return e.kind == Kind::Folder ? Answer::Enter : Answer::Skip;
    };

    // With root "/tmp/x" and path "/tmp/x/a/b" this gives "a/b"; it relies on every entry lying
    // strictly below the root, which holds because the root itself is never handed to visit.
    std::string relative(const TreeWalker::Entry &e) const { return e.path().substr(root.size() + 1); }
    Answer visit(const TreeWalker::Entry &e) override
    {
        visited.push_back(relative(e));
        kinds.push_back(e.kind);
        return answer(e);
    }
    void leave(const TreeWalker::Entry &e) override { left.push_back(relative(e)); }
    void refused(const TreeWalker::Entry &e, TreeWalker::Refusal why) override
    {
        refusals.emplace_back(relative(e), why);
    }
    // An order-free view for checks of which entries came, with order checked separately.
    std::set<std::string> visitedSet() const { return {visited.begin(), visited.end()}; }
};

// Open descriptors of this process right now.
int openDescriptors()
{
    int count = 0;
    // The count includes "." and ".." and the descriptor opendir holds for the listing, so it is
    // only an offset; callers compare differences.
    if (DIR *d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++count;
        ::closedir(d);
    }
    return count;
}

// Removes a chain of folders named "d" with its one file at the bottom, one
// level at a time relative to its parent (path-based removal of a deep chain
// costs time in proportion to the depth at every level).
void removeChain(const QString &root, int depth)
{
    // Descends with openat and O_NOFOLLOW, closing each parent as soon as the child opens, so at
    // most two descriptors are open at any time.
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    // If any level fails to open, nothing is removed.
    if (fd < 0)
        return;
    ::unlinkat(fd, "bottom.txt", 0);
    for (int i = 0; i < depth; ++i) {
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = up;
        // After the climb, fd is the parent of the "d" just emptied; a failed open or removal ends
        // the climb and leaves the upper levels in place.
        if (fd < 0 || ::unlinkat(fd, "d", AT_REMOVEDIR) != 0)
            break;
    }
    if (fd >= 0)
        ::close(fd);
}

// A small tree: files, a nested folder, hidden entries at two levels.
void layOut(FixtureTree &tree)
{
    // Nine entries below the root: four folders (a, a/b, .cache, empty) and five files of 3, 5000,
    // 1, 1 and 1 bytes (5006 in all); six of the nine are visible once names starting with a dot
    // and everything under .cache are dropped.
    tree.write("top.txt", "abc");
    tree.write("a/one.bin", QByteArray(5000, 'x'));
    tree.write("a/b/two.bin", "2");
    tree.write("a/.hidden-file", "h");
    tree.write(".cache/inside.txt", "i");
    tree.mkdir("empty");
}

} // namespace

TEST(TreeWalker, WalksDepthFirstInPreOrderAndLeavesEachFolderAfterItsEntries)
{
    FixtureTree tree;
    layOut(tree);
    Recorder r;
    r.root = bytes(tree.path());
    TreeWalker walker;
    const TreeWalker::Result result = walker.walk(tree.path(), r);

    EXPECT_EQ(result.end, End::Finished);
    EXPECT_EQ(r.visitedSet(), (std::set<std::string>{"top.txt", "a", "a/one.bin", "a/b", "a/b/two.bin", "a/.hidden-file",
                                                     ".cache", ".cache/inside.txt", "empty"}));
    EXPECT_EQ(result.entries, 9);
    // The root counts as a folder here but is not among the nine entries handed over.
    EXPECT_EQ(result.folders, 5); // the root, a, a/b, .cache, empty
    // Pre-order: a folder comes before everything in it, and everything in it
    // comes before the next entry of its parent (a recursive walk's order).
    for (std::size_t i = 0; i < r.visited.size(); ++i) {
        // For "a/b/two.bin" the parent "a/b" must come earlier, and every visit between the two
        // must start with "a/b/"; names with no slash sit directly under the root and are not
        // checked.
        const std::string &path = r.visited[i];
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string parent = path.substr(0, slash);
        // If the parent was never visited, find returns end and at equals visited.size(), which
        // fails the assertion below.
        const auto at = std::find(r.visited.begin(), r.visited.end(), parent) - r.visited.begin();
        ASSERT_LT(std::size_t(at), i) << path;
        for (std::size_t j = std::size_t(at) + 1; j < i; ++j)
            ASSERT_EQ(r.visited[j].rfind(parent + "/", 0), 0u) << r.visited[j] << " interrupts " << parent;
    }
    // Each folder left once, after its last entry; "a/b" before "a".
    EXPECT_EQ(std::set<std::string>(r.left.begin(), r.left.end()), (std::set<std::string>{"a", "a/b", ".cache", "empty"}));
    // Leaving is post-order, so the inner folder is left before its parent.
    EXPECT_LT(std::find(r.left.begin(), r.left.end(), "a/b"), std::find(r.left.begin(), r.left.end(), "a"));

    // Every non-folder came with its lstat; the sizes are the files' own.
    TreeWalker::Policy policy;
    qint64 logical = 0;
    // A second walk with a plain lambda as visitor; every non-folder must carry its lstat data,
    // and the summed st_size must be the 5006 bytes written.
    TreeWalker sizer(policy);
    sizer.walk(tree.path(), [&](const TreeWalker::Entry &e) {
        if (e.kind == Kind::Folder)
            return Answer::Enter;
        EXPECT_NE(e.stat, nullptr);
        logical += e.stat ? e.stat->st_size : 0;
        return Answer::Skip;
    });
    EXPECT_EQ(logical, 3 + 5000 + 1 + 1 + 1);
}

TEST(TreeWalker, HiddenNamesAreNeitherHandedOverNorEnteredNorCounted)
{
    FixtureTree tree;
    layOut(tree);
    Recorder r;
    r.root = bytes(tree.path());
    TreeWalker::Policy policy;
    policy.skipHidden = true;
    // This passes only if hidden entries are not counted: counting them would reach the cap of 6
    // before the walk ends, and the end would be EntryCap.
    policy.maxEntries = 6; // exactly the visible entries: no cap reached
    const auto result = TreeWalker(policy).walk(tree.path(), r);
    EXPECT_EQ(result.end, End::Finished);
    EXPECT_EQ(r.visitedSet(), (std::set<std::string>{"top.txt", "a", "a/one.bin", "a/b", "a/b/two.bin", "empty"}));
}

TEST(TreeWalker, TheEntryCapEndsTheWalkWhenOneMoreEntryComesUp)
{
    FixtureTree tree;
    for (int i = 0; i < 10; ++i)
        tree.write(QStringLiteral("f%1").arg(i), "x");
    struct Case
    {
        qint64 cap;
        End end;
        qint64 visited;
    };
    // Ten files: a cap of 4 or 9 ends the walk when the next entry is pending, with exactly that
    // many visited; a cap of 10 equals the entry count and ends Finished; a cap of 0 means no cap.
    for (const Case c : {Case{4, End::EntryCap, 4}, Case{9, End::EntryCap, 9}, Case{10, End::Finished, 10},
                         Case{0, End::Finished, 10}}) {
        TreeWalker::Policy policy;
        policy.maxEntries = c.cap;
        Recorder r;
        r.root = bytes(tree.path());
        const auto result = TreeWalker(policy).walk(tree.path(), r);
        EXPECT_EQ(result.end, c.end) << c.cap;
        EXPECT_EQ(qint64(r.visited.size()), c.visited) << c.cap;
        EXPECT_EQ(result.entries, c.visited) << c.cap;
    }
}

TEST(TreeWalker, CancelStopsWithinOneEntryAndStopEndsAtOnce)
{
    FixtureTree tree;
    for (int i = 0; i < 20; ++i)
        tree.write(QStringLiteral("d/f%1").arg(i), "x");
    std::atomic<bool> cancel{false};
    TreeWalker::Policy policy;
    // The walker reads the flag through this pointer, so the atomic must outlive the walk.
    policy.cancel = &cancel;
    int seen = 0;
    auto result = TreeWalker(policy).walk(tree.path(), [&](const TreeWalker::Entry &e) {
        if (e.kind == Kind::Folder)
            return Answer::Enter;
        if (++seen == 3)
            cancel = true; // as another thread would; the next entry is not handed over
        return Answer::Skip;
    });
    EXPECT_EQ(result.end, End::Cancelled);
    // The flag is set during the third visit and checked before the fourth is handed over, so seen
    // stays 3.
    EXPECT_EQ(seen, 3);

    seen = 0;
    result = TreeWalker().walk(tree.path(), [&](const TreeWalker::Entry &e) {
        if (e.kind == Kind::Folder)
            return Answer::Enter;
        // Stop ends the walk at once: the fifth file is the last one seen, with no cancel flag
        // involved.
        return ++seen == 5 ? Answer::Stop : Answer::Skip;
    });
    EXPECT_EQ(result.end, End::Stopped);
    EXPECT_EQ(seen, 5);
}

TEST(TreeWalker, AChainTwoThousandDeepIsWalkedWithABoundedNumberOfDescriptors)
{
    // In memory where the machine has it: removing 2,000 nested folders from
    // a journaled disk takes seconds, from tmpfs milliseconds.
    QTemporaryDir tree(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/tidewisp-chain-XXXXXX")
                                                                          : QDir::tempPath() + QStringLiteral("/chain-XXXXXX"));
    // The template puts the chain on /dev/shm where that is writable, else in the system temp
    // folder.
    ASSERT_TRUE(tree.isValid());
    // Made with mkdirat, one level at a time, as the walker itself goes.
    int fd = ::open(QFile::encodeName(tree.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    constexpr int kDepth = 2000;
    // Each level is created and opened relative to the one above, so every call names only "d",
    // whatever the depth.
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << i;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    // The file sits below all 2000 folders, at depth kDepth + 1, since entries directly under the
    // root have depth 1.
    const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
    ::close(file);
    ::close(fd);

    TreeWalker::Policy policy;
    // The walker may keep at most 8 folder descriptors open however deep it goes; the check below
    // holds it to that.
    policy.maxOpenFolders = 8;
    // Baseline taken before the walk, so later counts measure only what the walk adds.
    const int before = openDescriptors();
    int most = 0;
    int deepest = 0;
    int folders = 0;
    int left = 0;
    bool sawBottom = false;
    // A Visitor rather than a lambda, because leaves must be counted as well as visits.
    struct Counter final : TreeWalker::Visitor
    {
        std::function<Answer(const TreeWalker::Entry &)> fn;
        int *left;
        Answer visit(const TreeWalker::Entry &e) override { return fn(e); }
        void leave(const TreeWalker::Entry &) override { ++*left; }
    } counter;
    counter.left = &left;
    counter.fn = [&](const TreeWalker::Entry &e) {
        deepest = std::max(deepest, e.depth);
        // Descriptors are sampled every 100 levels and at the bottom file rather than at each of
        // the 2001 entries.
        if (e.depth % 100 == 0 || e.depth == kDepth + 1)
            most = std::max(most, openDescriptors());
        if (e.kind == Kind::Folder) {
            ++folders;
            return Answer::Enter;
        }
        sawBottom = sawBottom || e.name == "bottom.txt";
        return Answer::Skip;
    };
    const auto result = TreeWalker(policy).walk(tree.path(), counter);
    // The chain is removed right after the walk, before any check runs, one level at a time.
    removeChain(tree.path(), kDepth);

    EXPECT_EQ(result.end, End::Finished);
    // 2000 folders are visited and left; the root is neither.
    EXPECT_EQ(folders, kDepth);
    EXPECT_EQ(left, kDepth);
    EXPECT_EQ(deepest, kDepth + 1);
    EXPECT_TRUE(sawBottom);
    EXPECT_EQ(result.abandoned, 0);
    // The walker's folders, plus the listing of /proc/self/fd itself.
    EXPECT_LE(most - before, policy.maxOpenFolders + 1);
    // Every descriptor the walk opened is closed by the time it returns.
    EXPECT_EQ(openDescriptors(), before);
}

TEST(TreeWalker, LinksAreNeverFollowedBelowTheRootAndTheRootOnlyWhenAsked)
{
    FixtureTree tree;
    tree.write("real/file.txt", "f");
    // Both loops would lead back to the root if followed, so any following would add entries
    // beyond the five expected.
    tree.symlink("..", "real/up");              // a loop back to the root
    tree.symlink(tree.path(), "real/absolute"); // and another, absolute
    tree.symlink("real", "alias");
    Recorder r;
    r.root = bytes(tree.path());
    // Asking to enter every entry, links included, tests that the walker itself refuses to go
    // through links.
    r.answer = [](const TreeWalker::Entry &) { return Answer::Enter; }; // asks to enter everything
    const auto result = TreeWalker().walk(tree.path(), r);
    EXPECT_EQ(result.end, End::Finished);
    EXPECT_EQ(r.visitedSet(), (std::set<std::string>{"real", "real/file.txt", "real/up", "real/absolute", "alias"}));
    // The size check also rules out repeated visits, which the set above would hide.
    EXPECT_EQ(r.visited.size(), 5u);
    const auto kindOf = [&](const std::string &path) {
        return r.kinds[std::size_t(std::find(r.visited.begin(), r.visited.end(), path) - r.visited.begin())];
    };
    EXPECT_EQ(kindOf("real/up"), Kind::Link);
    EXPECT_EQ(kindOf("alias"), Kind::Link);

    // A root that is a link: refused unless the policy follows it.
    Recorder viaLink;
    viaLink.root = bytes(tree.filePath("alias"));
    // A link given as the root ends as RootNotFolder by default, with nothing visited.
    EXPECT_EQ(TreeWalker().walk(tree.filePath("alias"), viaLink).end, End::RootNotFolder);
    TreeWalker::Policy follow;
    follow.followRootLink = true;
    EXPECT_EQ(TreeWalker(follow).walk(tree.filePath("alias"), viaLink).end, End::Finished);
    // Followed, the walk lists the target's content under the link's own path, which is why
    // viaLink.root is the alias path.
    EXPECT_EQ(viaLink.visitedSet(), (std::set<std::string>{"file.txt", "up", "absolute"}));
}

TEST(TreeWalker, AnotherFilesystemIsEnteredOnlyWhenAllowedAndPseudoFilesystemsNever)
{
    FixtureTree tree;
    tree.write("home/doc.txt", "d");
    tree.write("home/mnt/disk/photo.jpg", "p");
    tree.write("home/proc/1/status", "s");
    // The seams: "mnt" and "proc" are mounts of their own; "proc" is procfs.
    const auto fakeMount = [](std::string_view path, MountIdentity::Id reported) -> MountIdentity::Id {
        if (path.ends_with("/home/mnt"))
            return 9001;
        if (path.ends_with("/home/proc"))
            return 9002;
        // Below a fake mount, the mount's device.
        if (path.find("/home/mnt/") != std::string_view::npos)
            return 9001;
        return reported;
    };
    struct Case
    {
        bool sameFilesystem;
        std::set<std::string> visited;
        std::vector<std::pair<std::string, TreeWalker::Refusal>> refusals;
    };
    // With sameFilesystem, "mnt" and "proc" are visited but refused as OtherFilesystem and not
    // entered; without it, "mnt" is entered and "proc" is still refused, as PseudoFilesystem.
    const Case cases[] = {
        {true, {"doc.txt", "mnt", "proc"},
         {{"mnt", TreeWalker::Refusal::OtherFilesystem}, {"proc", TreeWalker::Refusal::OtherFilesystem}}},
        {false, {"doc.txt", "mnt", "mnt/disk", "mnt/disk/photo.jpg", "proc"},
         {{"proc", TreeWalker::Refusal::PseudoFilesystem}}},
    };
    for (const Case &c : cases) {
        TreeWalker::Policy policy;
        policy.sameFilesystem = c.sameFilesystem;
        policy.mountOf = fakeMount;
        // Identifies "home/proc" by its device and inode and reports the type labelled proc for
        // it, the type labelled ext4 for every other folder.
        policy.filesystemOf = [&](int fd, const struct stat &st) -> unsigned long {
            // Which folder is asked about: compare with the fake mount's own identity.
            struct stat procSt = {};
            ::stat(QFile::encodeName(tree.filePath("home/proc")).constData(), &procSt);
            if (st.st_ino == procSt.st_ino && st.st_dev == procSt.st_dev)
                return 0x9fa0; // proc
            Q_UNUSED(fd)
            return 0xEF53; // ext4
        };
        Recorder r;
        r.root = bytes(tree.filePath("home"));
        const auto result = TreeWalker(policy).walk(tree.filePath("home"), r);
        EXPECT_EQ(result.end, End::Finished);
        EXPECT_EQ(r.visitedSet(), c.visited) << c.sameFilesystem;
        auto refusals = r.refusals;
        // Sorted because the order of refusals follows directory order, which the file system
        // decides.
        std::sort(refusals.begin(), refusals.end());
        EXPECT_EQ(refusals, c.refusals) << c.sameFilesystem;
        EXPECT_EQ(result.refused, qint64(c.refusals.size()));
    }

    // A root on a pseudo file system is not walked at all.
    TreeWalker::Policy pseudo;
    // Every folder, the root included, is reported with the type labelled sysfs, so the root is
    // refused before any entry is visited.
    pseudo.filesystemOf = [](int, const struct stat &) -> unsigned long { return 0x62656572; }; // sysfs
    Recorder r;
    EXPECT_EQ(TreeWalker(pseudo).walk(tree.filePath("home"), r).end, End::RootRefused);
    EXPECT_TRUE(r.visited.empty());
    EXPECT_TRUE(TreeWalker::isPseudoFilesystem(0x9fa0));
    EXPECT_TRUE(TreeWalker::isPseudoFilesystem(TreeWalker::kDevTmpfs));
    EXPECT_FALSE(TreeWalker::isPseudoFilesystem(0xEF53));      // ext4
    EXPECT_FALSE(TreeWalker::isPseudoFilesystem(0x01021994));  // tmpfs
}

TEST(TreeWalker, AFolderThatWillNotOpenIsRefusedAndAFileMountedBelowTheRootIsTold)
{
    FixtureTree tree;
    tree.write("home/a.txt", "a");
    tree.write("home/locked/x", "x");
    tree.write("home/bound.bin", "b");
    tree.write("home/sub/y", "y");
    TreeWalker::Policy policy;
    // As root every folder opens: the refusal is faked, and so is a file
    // mounted over "bound.bin" (the removals' way of faking mounts).
    policy.openFolder = [](int parentFd, const char *name, std::string_view path) {
        if (path.ends_with("/home/locked"))
            return -1;
        return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    };
    // Marks "bound.bin" as the mount point of a file of its own.
    policy.mountOf = TreeWalker::mountSeam(TestSupport::fakeMounts({tree.filePath("home/bound.bin")}));
    // Declared before the visitor's answer because the lambda captures it by reference to call
    // onRootFilesystem during the walk.
    TreeWalker walker(policy);
    std::set<std::string> foreign;
    Recorder r;
    r.root = bytes(tree.filePath("home"));
    r.answer = [&](const TreeWalker::Entry &e) {
        if (!walker.onRootFilesystem(e))
            foreign.insert(std::string(e.name));
        return e.kind == Kind::Folder ? Answer::Enter : Answer::Skip;
    };
    const auto result = walker.walk(tree.filePath("home"), r);
    EXPECT_EQ(result.end, End::Finished);
    // "locked" is visited but its "x" is not, because the folder refused to open.
    EXPECT_EQ(r.visitedSet(), (std::set<std::string>{"a.txt", "locked", "bound.bin", "sub", "sub/y"}));
    EXPECT_EQ(r.refusals, (std::vector<std::pair<std::string, TreeWalker::Refusal>>{
                              {"locked", TreeWalker::Refusal::Unopenable}}));
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(foreign, std::set<std::string>{"bound.bin"});
}

TEST(TreeWalker, NamesAreBytesAndTheRootCasesAreTold)
{
    FixtureTree tree;
    // The name is created with a raw open call, so it reaches the disk as these exact bytes with
    // no text conversion.
    const QByteArray odd("caf\xe9-\xff.bin"); // Latin-1, not UTF-8
    const QByteArray folder = QFile::encodeName(tree.path());
    const int fd = ::open((folder + '/' + odd).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    tree.write("plain.txt", "p");

    std::set<std::string> names;
    const auto result = TreeWalker().walk(folder, [&](const TreeWalker::Entry &e) {
        names.insert(std::string(e.name));
        return Answer::Skip;
    });
    EXPECT_EQ(result.end, End::Finished);
    // The walker hands names over as bytes, unchanged, so the set must hold the same bytes that
    // were written.
    EXPECT_EQ(names, (std::set<std::string>{odd.toStdString(), "plain.txt"}));

    Recorder r;
    EXPECT_EQ(TreeWalker().walk(tree.filePath("missing"), r).end, End::RootMissing);
    EXPECT_EQ(TreeWalker().walk(tree.filePath("plain.txt"), r).end, End::RootNotFolder);
    // A trailing slash is dropped from the paths handed over.
    std::string seen;
    // The root is given with one trailing slash; the path handed over must still have a single
    // slash before the name.
    TreeWalker().walk(std::string_view(folder.toStdString() + "/"), [&](const TreeWalker::Entry &e) {
        if (e.name == "plain.txt")
            seen = e.path();
        return Answer::Skip;
    });
    EXPECT_EQ(seen, folder.toStdString() + "/plain.txt");
}

TEST(TreeWalker, ProgressIsReportedEveryNEntries)
{
    FixtureTree tree;
    for (int i = 0; i < 7; ++i)
        tree.write(QStringLiteral("f%1").arg(i), "x");
    std::vector<qint64> reports;
    TreeWalker::Policy policy;
    // Seven files with a report every third entry give reports at 3 and 6; the seventh entry adds
    // none.
    policy.progressEvery = 3;
    policy.progress = [&](qint64 n) { reports.push_back(n); };
    TreeWalker(policy).walk(tree.path(), [](const TreeWalker::Entry &) { return Answer::Skip; });
    EXPECT_EQ(reports, (std::vector<qint64>{3, 6}));
}
