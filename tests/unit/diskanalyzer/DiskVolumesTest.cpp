/*
 * Tests volume detection from a mountinfo table: line parsing, which mounts are offered, their
 * names, order and capacity figures. Fake supplies capacity facts per mount point and records
 * every path it is asked about. detectVolumes takes the table's path, the user name, that reader
 * and a fourth field left empty here. The startup disk comes first, named "Linux" unless labelled;
 * the real mounts under the user's media folders follow, named by their final folder.
 */
#include "Services/DiskAnalyzer/DiskVolumes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

using TestSupport::FixtureTree;

namespace {

// A desktop's mount table: the root, kernel folders, a tmpfs under /mnt, a
// disk and a fuse-mounted stick under /media/<user>, the desktop's virtual
// fuse folder, a disk under /run/media for this user and one for another,
// and a few that are listed but not offered.
const QByteArray kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 22 0:23 / /mnt/ram rw,nosuid - tmpfs tmpfs rw,size=1024k\n"
    "26 22 8:17 / /media/alice/My\\040Disk rw,nosuid shared:300 - ext4 /dev/sdb1 rw\n"
    "27 22 0:45 / /media/alice/USB rw,nosuid shared:301 - fuseblk /dev/sdc1 rw,user_id=0\n"
    "28 22 0:46 / /run/user/1000/gvfs rw,nosuid shared:302 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "29 22 0:47 / /media/alice/portal rw shared:303 - fuse.portal portal rw\n"
    "30 22 8:33 / /run/media/alice/Photos rw shared:304 - ext4 /dev/sdd1 rw\n"
    "31 22 8:49 / /run/media/bob/Theirs rw shared:305 - ext4 /dev/sde1 rw\n"
    "32 22 8:65 / /mnt/Macintosh\\040HD rw shared:306 - hfsplus /dev/sdf1 rw\n"
    "33 22 8:81 / /mnt/zero rw shared:307 - ext4 /dev/sdg1 rw\n"
    "34 22 8:97 / /mnt/unreadable rw shared:308 - ext4 /dev/sdh1 rw\n"
    "35 22 8:113 / /srv/data rw shared:309 - ext4 /dev/sdi1 rw\n";

// facts maps a decoded mount point to {total, available, optional label}; asked lists every lookup
// in call order.
struct Fake
{
    QMap<QString, DiskVolumes::Facts> facts;
    QStringList asked;
    std::function<std::optional<DiskVolumes::Facts>(const QString &)> reader()
    {
        // A path without facts yields nullopt, the reader's way of saying a mount could not be
        // read.
        return [this](const QString &path) -> std::optional<DiskVolumes::Facts> {
            asked.append(path);
            if (!facts.contains(path))
                return std::nullopt;
            return facts.value(path);
        };
    }
};

} // namespace

TEST(DiskVolumes, StartupFirstThenRealMountsByFolderName)
{
    FixtureTree tree;
    const QString table = tree.write("mountinfo", kMountInfo);
    Fake fake;
    // Facts are also given for mounts that must not be offered (another user's disk, Macintosh HD,
    // a zero-sized disk, a tmpfs). The expected rows show that excluding them does not depend on
    // missing facts.
    fake.facts = {
        {"/", {100, 40, std::nullopt}},
        {"/media/alice/My Disk", {500, 100, QStringLiteral("BACKUP")}},
        {"/media/alice/USB", {64, 60, std::nullopt}},
        {"/run/media/alice/Photos", {1000, 1, std::nullopt}},
        {"/run/media/bob/Theirs", {10, 1, std::nullopt}},
        {"/mnt/Macintosh HD", {10, 1, std::nullopt}},
        {"/mnt/zero", {0, 0, std::nullopt}},
        {"/mnt/ram", {10, 10, std::nullopt}},
    };
    const QList<DiskVolume> v = DiskVolumes::detectVolumes({table, "alice", fake.reader(), {}});

    struct Row
    {
        QString name, path;
        qint64 total, used, available;
        bool startup;
        QString icon;
    };
    // Used bytes are total minus available: 100 - 40 = 60 for the root, 64 - 60 = 4 for the stick.
    // "My Disk" keeps its folder name although its facts carry a label. \040 in the table decodes
    // to a space.
    const QList<Row> expected = {
        {"Linux", "/", 100, 60, 40, true, "internaldrive.fill"},
        {"My Disk", "/media/alice/My Disk", 500, 400, 100, false, "externaldrive.fill"},
        {"USB", "/media/alice/USB", 64, 4, 60, false, "externaldrive.fill"},
        {"Photos", "/run/media/alice/Photos", 1000, 999, 1, false, "externaldrive.fill"},
    };
    ASSERT_EQ(v.size(), expected.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].name, expected[i].name);
        EXPECT_EQ(v[i].path, expected[i].path);
        EXPECT_EQ(v[i].totalBytes, expected[i].total);
        EXPECT_EQ(v[i].usedBytes, expected[i].used);
        EXPECT_EQ(v[i].availableBytes, expected[i].available);
        EXPECT_EQ(v[i].isStartupDisk, expected[i].startup);
        EXPECT_EQ(v[i].icon, expected[i].icon);
    }
    // Excluded by its folder name before its facts are read.
    EXPECT_FALSE(fake.asked.contains("/mnt/Macintosh HD")); // skipped by name, never read
    // Each detection gives the volume a new id.
    EXPECT_NE(v[0].id, DiskVolumes::detectVolumes({table, "alice", fake.reader(), {}})[0].id);
}

TEST(DiskVolumes, StartupLabelUnreadableRootAndMissingTable)
{
    FixtureTree tree;
    Fake fake;
    fake.facts = {{"/", {0, 0, QStringLiteral("Debian")}}};
    const QString missing = tree.filePath("no-mountinfo");
    // A table path that does not exist still yields the root from the reader. Its label becomes
    // the name, and a capacity of 0 still lists it.
    const QList<DiskVolume> labelled = DiskVolumes::detectVolumes({missing, "alice", fake.reader(), {}});
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].name, "Debian");
    EXPECT_EQ(labelled[0].totalBytes, 0); // listed even with no capacity

    Fake none;
    none.facts = {{"/media/alice/USB", {64, 60, std::nullopt}}};
    const QString table = tree.write("mountinfo", kMountInfo);
    // Without facts for "/", the root is left out and only the stick remains.
    const QList<DiskVolume> noRoot = DiskVolumes::detectVolumes({table, "alice", none.reader(), {}});
    ASSERT_EQ(noRoot.size(), 1);
    EXPECT_EQ(noRoot[0].path, "/media/alice/USB");
}

TEST(DiskVolumes, ParseMountInfoRealAndHostile)
{
    const QList<DiskVolumes::Mount> mounts = DiskVolumes::parseMountInfo(kMountInfo);
    // All fourteen lines parse; index 4 is the fifth line. The device is the major:minor field,
    // and the source comes after the " - " separator and type.
    ASSERT_EQ(mounts.size(), 14);
    EXPECT_EQ(mounts[4].mountPoint, "/media/alice/My Disk");
    EXPECT_EQ(mounts[4].fsType, "ext4");
    EXPECT_EQ(mounts[4].source, "/dev/sdb1");
    EXPECT_EQ(mounts[4].device, "8:17");

    const QByteArray hostile =
        "\n"
        "garbage\n"
        "1 2 3 4 5 6 7 8 9\n"                                  // no separator
        "40 22 8:1 / /mnt/a rw - \n"                            // separator, nothing after
        "41 22 8:1 / relative rw - ext4 /dev/x rw\n"            // not an absolute mount point
        "42 22 8:1 / /mnt/tab\\011and\\134slash\\0 rw - ext4 /dev/y rw\n"
        "43 22 8:1 / /mnt/\xff\xfe rw - ext4 /dev/z rw";        // no final newline
    const QList<DiskVolumes::Mount> odd = DiskVolumes::parseMountInfo(hostile);
    ASSERT_EQ(odd.size(), 2);
    // Three-digit octal escapes decode (\011 to a tab, \134 to a backslash), while "\0" with no
    // digits following stays literal. The last line has no final newline and still parses.
    EXPECT_EQ(odd[0].mountPoint, QString("/mnt/tab\tand\\slash\\0"));
    EXPECT_EQ(odd[1].fsType, "ext4");

    // The gvfs fuse type counts as pseudo, while fuseblk and fuse.sshfs are real.
    for (const char *pseudo : {"proc", "tmpfs", "sysfs", "cgroup2", "fuse.gvfsd-fuse", "autofs"})
        EXPECT_TRUE(DiskVolumes::isPseudoKind(pseudo)) << pseudo;
    for (const char *real : {"ext4", "btrfs", "xfs", "vfat", "exfat", "fuseblk", "ntfs3", "fuse.sshfs"})
        EXPECT_FALSE(DiskVolumes::isPseudoKind(real)) << real;
}
