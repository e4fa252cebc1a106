#include "Platform/ProcessList.h"
#include "Services/System/RamBoosterService.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

using TestSupport::FixtureTree;
using TestSupport::fixturePath;

namespace {

QString hostileProc()
{
    return fixturePath(QStringLiteral("memory/proc-hostile"));
}

const ProcessList::Entry *findPid(const QList<ProcessList::Entry> &list, qint32 pid)
{
    const auto it = std::find_if(list.begin(), list.end(), [pid](const auto &e) { return e.pid == pid; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TEST(ProcessList, HostileTreeListsReadableProcessesInPidOrder)
{
    const QList<ProcessList::Entry> list = ProcessList::list(hostileProc(), 4096, std::nullopt);
    QList<qint32> pids;
    for (const auto &e : list)
        pids.append(e.pid);
    // 300 has a cut-short stat, 400 has ended (no stat), "0", "12abc" and
    // "self" are not processes.
    EXPECT_EQ(pids, (QList<qint32>{1, 2, 100, 200, 250, 350}));

    const auto *init = findPid(list, 1);
    ASSERT_TRUE(init);
    EXPECT_EQ(init->name, QStringLiteral("systemd"));
    EXPECT_EQ(init->exePath, QStringLiteral("/usr/lib/systemd/systemd"));
    EXPECT_EQ(init->rssBytes, 3000u * 4096u);
    EXPECT_EQ(init->virtualBytes, 22000000u);
    EXPECT_EQ(init->threads, 1);
    EXPECT_FALSE(init->kernelThread);

    const auto *kthread = findPid(list, 2);
    ASSERT_TRUE(kthread);
    EXPECT_TRUE(kthread->kernelThread);
    EXPECT_EQ(kthread->name, QStringLiteral("kthreadd"));
    EXPECT_TRUE(kthread->exePath.isEmpty());
    EXPECT_EQ(kthread->rssBytes, 0u);
}

TEST(ProcessList, NamesWithParenthesesSpacesAndNewlines)
{
    const QList<ProcessList::Entry> list = ProcessList::list(hostileProc(), 4096, std::nullopt);

    // "evil) R 1 2 3 (x": the fields start after the LAST ")".
    const auto *evil = findPid(list, 100);
    ASSERT_TRUE(evil);
    EXPECT_EQ(evil->name, QStringLiteral("evil) R 1 2 3 (x")); // no executable link: the stat name
    EXPECT_EQ(evil->threads, 4);
    EXPECT_EQ(evil->rssBytes, 10u * 4096u);
    EXPECT_EQ(evil->virtualBytes, 100000u);

    const auto *twoLines = findPid(list, 200);
    ASSERT_TRUE(twoLines);
    // The executable was replaced since start: the kernel's mark is dropped.
    EXPECT_EQ(twoLines->exePath, QStringLiteral("/opt/My App/bin/tool"));
    EXPECT_EQ(twoLines->name, QStringLiteral("tool"));
    EXPECT_EQ(twoLines->threads, 7);

    const auto *bytes = findPid(list, 250);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->exePath, QStringLiteral("/opt/caf\uFFFD\uFFFD/bin/odd"));
    EXPECT_EQ(bytes->name, QStringLiteral("odd"));

    const auto *negative = findPid(list, 350);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->rssBytes, 0u);
}

TEST(ProcessList, ParseStatRejectsMalformedText)
{
    const QByteArray good = "7 (a) b) S 1 7 7 0 -1 64 1 0 0 0 11 12 0 0 20 0 3 0 99 8192 2 1";
    const auto f = ProcessList::parseStat(good);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->comm, QByteArray("a) b"));
    EXPECT_EQ(ProcessList::parseStat("8 (two\nlines here) R 1 8 8 0 -1 64 1 0 0 0 1 2 0 0 20 0 1 0 9 4096 1 1")
                  .value_or(ProcessList::StatFields{})
                  .comm,
              QByteArray("two\nlines here"));
    EXPECT_EQ(f->state, 'S');
    EXPECT_EQ(f->ppid, 1);
    EXPECT_EQ(f->utimeTicks, 11u);
    EXPECT_EQ(f->stimeTicks, 12u);
    EXPECT_EQ(f->threads, 3);
    EXPECT_EQ(f->virtualBytes, 8192u);
    EXPECT_EQ(f->rssPages, 2u);

    for (const QByteArray &bad : {QByteArray(""), QByteArray("7 a S 1"), QByteArray("7 (a S 1 7 7 0 -1 64 1"),
                                  QByteArray("7 (a) S 1 7 7 0 -1 64 1 0 0 0 11 12 0 0 20 0 3 0 99 8192"),
                                  QByteArray("7 (a) S 1 7 7 0 -1 64 1 0 0 0 11 12 0 0 20 0 x 0 99 8192 2"),
                                  QByteArray("7 )a( S 1 7 7 0 -1 64 1 0 0 0 11 12 0 0 20 0 3 0 99 8192 2")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(ProcessList::parseStat(bad));
    }
}

TEST(ProcessList, MissingRootGivesEmptyList)
{
    EXPECT_TRUE(ProcessList::list(QStringLiteral("/nonexistent/proc"), 4096, std::nullopt).isEmpty());
    FixtureTree empty;
    EXPECT_TRUE(ProcessList::list(empty.path(), 4096, std::nullopt).isEmpty());
    EXPECT_TRUE(ProcessList::list(empty.path(), 4096, 1000).isEmpty());
    EXPECT_TRUE(RamBoosterService::getAllProcesses(empty.path()).isEmpty());
}

TEST(RamBoosterService, AllProcessesCarryTheListFields)
{
    const QList<RawProcessInfo> all = RamBoosterService::getAllProcesses(hostileProc(), 4096, 1000);
    ASSERT_EQ(all.size(), 4);
    const RawProcessInfo &p = all[1];
    EXPECT_EQ(p.pid, 200);
    EXPECT_EQ(p.name, QStringLiteral("tool"));
    EXPECT_EQ(p.rss, 250u * 4096u);
    EXPECT_EQ(p.virtualSize, 5000000u);
    EXPECT_EQ(p.threads, 7);
    EXPECT_EQ(p.path, QStringLiteral("/opt/My App/bin/tool"));
}

TEST(ProcessList, RealUserIdOfAStatusFile)
{
    // The first field of the "Uid:" line: the real id, not the effective one.
    const QByteArray captured = "Name:\thead\nUmask:\t0022\nState:\tR (running)\nTgid:\t21806\nNgid:\t0\n"
                                "Pid:\t21806\nPPid:\t21801\nTracerPid:\t0\nUid:\t1000\t0\t0\t0\nGid:\t0\t0\t0\t0\n"
                                "FDSize:\t256\nGroups:\t \nKthread:\t0\n";
    const QList<std::pair<QByteArray, std::optional<quint32>>> cases = {
        {captured, 1000},
        {"Uid:\t0\t0\t0\t0\n", 0},
        {"Uid:\t4294967294\t0\t0\t0", 4294967294u},
        {"Uid: 1000 1000 1000 1000\n", 1000},
        // The kernel escapes a newline in the name, but a fake "Uid:" that
        // does not begin a line is never taken.
        {"Name:\tUid:\t0\nUid:\t1000\t1000\t1000\t1000\n", 1000},
        {"Name:\tx Uid:\t0\n", std::nullopt},
        {"", std::nullopt},
        {"Uid:\n", std::nullopt},
        {"Uid:\t\nGid:\t0\n", std::nullopt},
        {"Uid:\t-1\t0\t0\t0\n", std::nullopt},
        {"Uid:\t4294967296\t0\t0\t0\n", std::nullopt},
        {"Uid:\t10x0\t0\t0\t0\n", std::nullopt},
        {"uid:\t1000\n", std::nullopt},
    };
    for (const auto &[text, uid] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ProcessList::parseRealUid(text), uid);
    }
    EXPECT_EQ(ProcessList::currentUserId(), quint32(::getuid()));
}

// Two users' sessions on one machine: root's daemons and kernel threads, user
// 1000's desktop (and a set-user-id tool it started), user 1001's browser, and
// processes whose owner cannot be told.
TEST(ProcessList, OnlyTheGivenUsersProcessesByRealUserId)
{
    const QString proc = TestSupport::fixturePath(QStringLiteral("systeminfo/two-users/proc"));
    const auto pids = [](const auto &list) {
        QList<qint32> out;
        for (const auto &e : list)
            out.append(e.pid);
        return out;
    };
    struct Case
    {
        std::optional<quint32> uid;
        QList<qint32> listed;
        QList<qint32> allProcesses; // of the memory service: no kernel threads
    };
    const QList<Case> cases = {
        {1000, {1200, 1300, 1400}, {1200, 1300, 1400}},
        {1001, {2000}, {2000}},
        {0, {1, 2, 9, 700, 1500}, {1, 700, 1500}},
        {4242, {}, {}},
        {std::nullopt, {1, 2, 9, 700, 1200, 1300, 1400, 1500, 2000, 2100, 2200}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid ? int(*c.uid) : -1);
        EXPECT_EQ(pids(ProcessList::list(proc, 4096, c.uid)), c.listed);
        if (c.uid) {
            EXPECT_EQ(pids(RamBoosterService::getAllProcesses(proc, 4096, *c.uid)), c.allProcesses);
            // Through the owner cache, which leaves kernel threads out: the
            // same, cold and warm.
            ProcessList::OwnerCache owners;
            EXPECT_EQ(pids(ProcessList::list(proc, 4096, *c.uid, owners)), c.allProcesses);
            EXPECT_EQ(pids(ProcessList::list(proc, 4096, *c.uid, owners)), c.allProcesses);
        }
    }

    // Grouped by application, user 1000 sees its own browser only.
    const QList<AppMemoryInfo> apps = RamBoosterService::getTopApps(12, proc, 1000);
    int browserProcesses = 0;
    for (const AppMemoryInfo &a : apps) {
        for (const RawProcessInfo &p : a.processes) {
            EXPECT_NE(p.pid, 2000);
            EXPECT_NE(p.pid, 700);
            browserProcesses += p.pid == 1300;
        }
    }
    EXPECT_EQ(browserProcesses, 1);
}

// The owner cache spares the status file (and the executable's link) of a
// process seen before, and only of that same process: another start time (a
// reused pid) reads it again; processes gone leave the cache.
TEST(ProcessList, OwnerCacheHoldsOnlyForTheSameProcessAndOwner)
{
    FixtureTree tree;
    const auto stat = [](const char *start, const char *name = "tool") {
        return QByteArray("40 (") + name + ") S 1 40 40 0 -1 4194560 1 0 0 0 1 1 0 0 20 0 2 0 " + start
            + " 8192 3 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0 0 0 0 0 0 0 0";
    };
    const auto status = [](int uid) { return QByteArray("Name:\ttool\nUid:\t") + QByteArray::number(uid) + "\t0\t0\t0\n"; };
    tree.write(QStringLiteral("40/stat"), stat("500"));
    tree.write(QStringLiteral("40/status"), status(1000));
    tree.write(QStringLiteral("41/stat"), stat("501"));
    tree.write(QStringLiteral("41/status"), status(1001));
    const QString proc = tree.path();
    const auto listed = [&](ProcessList::OwnerCache &owners) {
        QList<qint32> out;
        for (const auto &e : ProcessList::list(proc, 4096, 1000, owners))
            out.append(e.pid);
        return out;
    };

    ProcessList::OwnerCache owners;
    EXPECT_EQ(listed(owners), QList<qint32>({40}));
    EXPECT_EQ(owners.size(), 2);

    // The executable likewise, while the stat name stays; an exec renames it.
    const auto nameOf40 = [&] { return ProcessList::list(proc, 4096, 1000, owners).value(0).name; };
    tree.symlink(QStringLiteral("/usr/bin/tool-a"), QStringLiteral("40/exe"));
    ProcessList::OwnerCache named;
    EXPECT_EQ(ProcessList::list(proc, 4096, 1000, named).value(0).name, QStringLiteral("tool-a"));
    QFile::remove(tree.filePath(QStringLiteral("40/exe")));
    tree.symlink(QStringLiteral("/usr/bin/tool-b"), QStringLiteral("40/exe"));
    EXPECT_EQ(ProcessList::list(proc, 4096, 1000, named).value(0).name, QStringLiteral("tool-a"));
    tree.write(QStringLiteral("40/stat"), stat("500", "tool-b"));
    EXPECT_EQ(ProcessList::list(proc, 4096, 1000, named).value(0).name, QStringLiteral("tool-b"));
    // `owners` saw 40 without an executable: that holds too.
    tree.write(QStringLiteral("40/stat"), stat("500"));
    EXPECT_EQ(nameOf40(), QStringLiteral("tool"));
    // Same start, same owner: the status is not read again.
    tree.write(QStringLiteral("40/status"), status(1001));
    tree.write(QStringLiteral("41/status"), status(1000));
    EXPECT_EQ(listed(owners), QList<qint32>({40}));
    // Left out, 41 is known by its stat file: while that is the same file
    // with the same owner it is not read again, whatever it now says.
    tree.write(QStringLiteral("41/stat"), stat("900"));
    EXPECT_EQ(listed(owners), QList<qint32>({40}));
    // A new process under pid 41 comes with new files (as the kernel makes
    // them): read again.
    const QString fresh41 = tree.write(QStringLiteral("41/stat.new"), stat("900"));
    ASSERT_EQ(::rename(QFile::encodeName(fresh41).constData(),
                       QFile::encodeName(tree.filePath(QStringLiteral("41/stat"))).constData()),
              0);
    EXPECT_EQ(listed(owners), QList<qint32>({40, 41}));
    // Pid 40 gone: dropped from the cache; a fresh cache reads everything.
    QDir(tree.filePath(QStringLiteral("40"))).removeRecursively();
    EXPECT_EQ(listed(owners), QList<qint32>({41}));
    EXPECT_EQ(owners.size(), 1);
    ProcessList::OwnerCache fresh;
    EXPECT_EQ(listed(fresh), QList<qint32>({41}));
    // An unreadable status is not remembered as anyone's.
    QFile::remove(tree.filePath(QStringLiteral("41/status")));
    ProcessList::OwnerCache none;
    EXPECT_TRUE(listed(none).isEmpty());
    EXPECT_EQ(none.size(), 0);
}
