#include "Pages/DiskAnalyzer/DiskAnalyzerTargets.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::FixtureTree;
using TestSupport::waitUntil;

namespace {

// Two detections of the same disks: each load makes fresh records, so the
// ids of one load name nothing in the next.
QList<DiskVolume> detected()
{
    return {DiskVolume("Linux", "/", 1000, 100, true), DiskVolume("usb", "/media/usb", 10, 5, false)};
}

} // namespace

TEST(DiskAnalyzerTargets, ChoosingAVolumeTakesOnlyIdsOfTheLoadedVolumes)
{
    FixtureTree tree;
    HomeFolders::Environment home;
    home.home = tree.mkdir(QStringLiteral("home"));
    DiskAnalyzerTargets targets(&detected, HomeFolders(home));
    EXPECT_EQ(targets.quickTargets().size(), 6);
    QSignalSpy chosen(&targets, &DiskAnalyzerTargets::selectedVolumeIdChanged);

    // Before the first load no id names a volume.
    EXPECT_FALSE(targets.choose(QStringLiteral("anything")).has_value());

    targets.load();
    ASSERT_TRUE(waitUntil([&] { return targets.volumes().size() == 2; }));
    EXPECT_EQ(targets.volumeCards().at(1).path, QStringLiteral("/media/usb"));
    const QString usb = targets.volumes().at(1).idString();
    const QString root = targets.volumes().at(0).idString();

    struct Case
    {
        const char *name;
        QString id;
        std::optional<QString> path; // of the volume given; nullopt: none
        QString selectedAfter;
    };
    for (const Case &c : {
             Case{"a volume", usb, QStringLiteral("/media/usb"), usb},
             Case{"an unknown id keeps the choice", QStringLiteral("no-such-volume"), std::nullopt, usb},
             Case{"no id keeps the choice", QString(), std::nullopt, usb},
             Case{"another volume", root, QStringLiteral("/"), root},
         }) {
        const qsizetype signalsBefore = chosen.size();
        const std::optional<DiskVolume> volume = targets.choose(c.id);
        EXPECT_EQ(volume ? std::optional<QString>(volume->path) : std::nullopt, c.path) << c.name;
        EXPECT_EQ(targets.selectedVolumeId(), c.selectedAfter) << c.name;
        EXPECT_EQ(chosen.size() - signalsBefore, c.path ? 1 : 0) << c.name;
    }

    // A reload brings fresh records: the choice stays published, but its id
    // no longer names a volume.
    targets.load();
    ASSERT_TRUE(waitUntil([&] { return targets.volumes().at(0).idString() != root; }));
    EXPECT_EQ(targets.selectedVolumeId(), root);
    EXPECT_FALSE(targets.choose(root).has_value());
}
