#include "Models/ScanResult.h"

#include <gtest/gtest.h>

// The tree answers the three maps exactly, by path: a round trip through the
// map form keeps every entry and each folder's child order, and a lookup
// finds only exact paths.
TEST(ScanResult, AnswersTheMapsByExactPath)
{
    ScanMaps maps;
    maps.dirChildren = {
        {"/", {"/home", "/Applications"}},
        {"/home", {"/home/b", "/home/a", "/home/.hidden"}},
        {"/home/a", {"/home/a/x"}},
    };
    maps.dirSizes = {{"/", 30}, {"/home", 30}, {"/home/a", 10}, {"/home/b", 20}, {"/home/a/x", 10}};
    maps.dirFileCounts = {{"/", 3}, {"/home", 3}, {"/home/a", 1}, {"/home/b", 2}, {"/home/a/x", 1},
                          {"/home/.hidden", 0}, {"/Applications", 0}};
    const ScanResult result = ScanResult::fromMaps(maps);
    EXPECT_EQ(result.maps(), maps);
    EXPECT_EQ(result.folderCount(), 7u);
    EXPECT_FALSE(result.isEmpty());

    struct Case
    {
        QByteArray path;
        std::optional<qint64> size;
        std::optional<qint64> files;
        QList<QByteArray> children;
    } cases[] = {
        {"/", 30, 3, {"/home", "/Applications"}},
        {"/home", 30, 3, {"/home/b", "/home/a", "/home/.hidden"}},
        {"/home/a/x", 10, 1, {}},
        {"/Applications", std::nullopt, 0, {}},
        {"/home/", std::nullopt, std::nullopt, {}},   // a trailing "/" is another key
        {"//home", std::nullopt, std::nullopt, {}},   // so is an empty component
        {"/home/ab", std::nullopt, std::nullopt, {}}, // a name that merely begins like one
        {"/nowhere/a", std::nullopt, std::nullopt, {}},
        {"", std::nullopt, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(result.dirSize(c.path), c.size) << c.path.constData();
        EXPECT_EQ(result.dirFileCount(c.path), c.files) << c.path.constData();
        EXPECT_EQ(result.dirChildren(c.path), c.children) << c.path.constData();
    }
    const ScanResult::Folder *x = result.find("/home/a/x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(ScanResult::pathOf(*x), QByteArray("/home/a/x"));

    EXPECT_TRUE(ScanResult().isEmpty());
    EXPECT_EQ(ScanResult().find("/"), nullptr);
    EXPECT_TRUE(ScanResult::fromMaps({}).isEmpty());
}
