/*
 * Tests LocalTimeZone, which turns a TZ value, a zoneinfo root and a localtime link into a
 * QTimeZone. A table covers TZ unset (follow the link, or UTC without it), colon and bare paths,
 * zone names, a copied zone file, a POSIX rule, and inputs that fall back to UTC. Each resolved
 * zone is checked by id where one is expected and always by its winter and summer UTC offsets.
 * footerRule is checked to return the POSIX rule at the end of a TZif file, and to return an empty
 * result for truncated, old-version, oversized or non-zone input.
 */
#include "Platform/LocalTimeZone.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray berlinFile()
{
    QFile f(TestSupport::fixturePath(QStringLiteral("zoneinfo/Europe/Berlin")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Offsets from UTC in winter and in summer.
std::pair<int, int> offsets(const QTimeZone &zone)
{
    // One instant in winter and one in summer, both at noon UTC, so a zone with daylight saving
    // gives two different offsets.
    return {zone.offsetFromUtc(QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc())),
            zone.offsetFromUtc(QDateTime(QDate(2026, 7, 15), QTime(12, 0), QTimeZone::utc()))};
}

} // namespace

TEST(LocalTimeZone, ReadsTzAsTheCLibraryDoes)
{
    TestSupport::FixtureTree tree;
    const QByteArray berlin = berlinFile();
    tree.write(QStringLiteral("zoneinfo/Europe/Berlin"), berlin);
    tree.write(QStringLiteral("zoneinfo/zone.tab"), "DE\t+5230+01322\tEurope/Berlin\n");
    // A zone file outside the root has no name under the root, so its row expects no id and is
    // checked only by offsets from its own rule.
    tree.write(QStringLiteral("copies/berlin"), berlin); // a copied zone file outside the root
    // A relative link. resolve must follow it from etc/ up to the zone file under the root in
    // order to report the Europe/Berlin id.
    tree.symlink(QStringLiteral("../zoneinfo/Europe/Berlin"), QStringLiteral("etc/localtime"));
    const QString root = tree.filePath(QStringLiteral("zoneinfo"));
    const QByteArray rootBytes = QFile::encodeName(root);
    const QByteArray copy = QFile::encodeName(tree.filePath(QStringLiteral("copies/berlin")));

    // One hour east of UTC in winter and two hours in summer, in seconds.
    const std::pair<int, int> cet{3600, 7200};
    struct Case
    {
        const char *name;
        std::optional<QByteArray> tz;
        QString localTime;
        QByteArray id;              // empty: any zone with `offsets`
        std::pair<int, int> offsets;
    } cases[] = {
        {"UnsetFollowsTheLocalTimeLink", std::nullopt, tree.filePath(QStringLiteral("etc/localtime")), "Europe/Berlin", cet},
        {"UnsetWithoutLocalTimeIsUtc", std::nullopt, tree.filePath(QStringLiteral("etc/none")), "UTC", {0, 0}},
        {"ColonPath", ":" + rootBytes + "/Europe/Berlin", {}, "Europe/Berlin", cet},
        {"BarePath", rootBytes + "/Europe/Berlin", {}, "Europe/Berlin", cet},
        {"Name", "Europe/Berlin", {}, "Europe/Berlin", cet},
        {"ColonName", ":Europe/Berlin", {}, "Europe/Berlin", cet},
        {"CopyOutsideTheRootUsesItsRule", ":" + copy, {}, {}, cet},
        {"PosixRule", "CET-1CEST,M3.5.0,M10.5.0/3", {}, {}, cet},
        {"EmptyIsUtc", "", {}, "UTC", {0, 0}},
        {"ColonAloneIsUtc", ":", {}, "UTC", {0, 0}},
        {"UnknownNameIsUtc", "Nowhere/Bogus", {}, "UTC", {0, 0}},
        {"MissingPathIsUtc", ":" + rootBytes + "/Nowhere", {}, "UTC", {0, 0}},
        {"FileThatIsNoZoneIsUtc", ":" + rootBytes + "/zone.tab", {}, "UTC", {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone = LocalTimeZone::resolve({c.tz, root, c.localTime});
        ASSERT_TRUE(zone.isValid());
        // Rows whose id is empty accept any zone id, as long as the offsets match.
        if (!c.id.isEmpty()) {
            EXPECT_EQ(zone.id(), c.id);
        }
        EXPECT_EQ(offsets(zone), c.offsets);
    }
}

TEST(LocalTimeZone, FooterRuleOfARealFileAndOfHostileOnes)
{
    const QByteArray berlin = berlinFile();
    // A TZif header is 44 bytes, so the real file must be longer before any of it is changed
    // below.
    ASSERT_GT(berlin.size(), 44);
    EXPECT_EQ(LocalTimeZone::footerRule(berlin), QByteArray("CET-1CEST,M3.5.0,M10.5.0/3"));

    QByteArray versionOne = berlin;
    // The version byte after the TZif magic. Zero marks version 1, which has no footer rule.
    versionOne[4] = '\0';
    QByteArray hugeCounts = berlin;
    // Bytes 20 to 43 hold the header's six counts. Setting them all to 0xff makes the declared
    // data far longer than the file.
    for (int i = 20; i < 44; ++i)
        hugeCounts[i] = char(0xff);
    QByteArray noNewline = berlin;
    noNewline.chop(1);
    for (const QByteArray &bad : {QByteArray(), QByteArray("TZif2"), berlin.left(berlin.size() / 2), versionOne,
                                  hugeCounts, noNewline, QByteArray("not a zone file at all, but long enough to hold "
                                                                    "a header of forty-four bytes\n")}) {
        // The first eight bytes are shown in hex so that a failing case can be identified.
        EXPECT_TRUE(LocalTimeZone::footerRule(bad).isEmpty()) << bad.left(8).toHex().constData();
    }
}
