/*
 * Tests the disk analyzer's tree, item index, selection and deletion against a fake disk. A Disk
 * holds the scan cache (folder sizes, file counts and child lists by path) and a live map of what
 * each path is now. DiskTree builds items from that cache, checked through the probe.
 * DiskItemIndex flattens items by id, and DiskSelection keeps selected ids resolved through that
 * index. DiskDeletion moves the top-most selected items through an injected trash move.
 * TopMostByDefinition recomputes the top-most items by brute-force path comparison, as a reference
 * for the selection's own answers.
 */
#include "Services/DiskAnalyzer/DiskDeletion.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskSelection.h"
#include "Services/DiskAnalyzer/DiskTree.h"
#include "Platform/Trash.h"

#include "FakeTrashMove.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>

namespace {

// A cache and a fake disk: which paths exist and what they are now.
struct Disk
{
    // The scan maps keyed by path, as a finished scan would hold them; ScanResult::fromMaps turns
    // them into the tree's input.
    ScanMaps cache;
    // The probe's answer per path. A path missing here reads as a default-constructed PathProbe,
    // which the tree treats as vanished (VanishedAndChangedEntries drops /r/Movies that way).
    QMap<QByteArray, PathProbe> now;

    ScanResult result() const { return ScanResult::fromMaps(cache); }

    // Stores a size only when files > 0, so an empty folder has a file count of 0 and no size
    // entry, yet still builds as a loaded size of 0. Child lists are stored only when given, so
    // leaves have no dirChildren entry.
    void folder(const QByteArray &path, qint64 size, qint64 files, QList<QByteArray> children = {})
    {
        if (files > 0)
            cache.dirSizes.insert(path, size);
        cache.dirFileCounts.insert(path, files);
        if (!children.isEmpty())
            cache.dirChildren.insert(path, children);
        now.insert(path, {PathProbe::Kind::Folder, 0});
    }
    DiskTree::Probe probe()
    {
        // Captures this, so the Disk must outlive every use of the probe. Later edits to now are
        // seen by later builds and loads, which OpenedLevelsReuseTheTreesRecords relies on.
        return [this](const QByteArray &path) { return now.value(path); };
    }
};

// /r with Music (300: Music/Live 100), Music Videos (200), Movies (200),
// Empty (no files) and Docs (50: Docs/Old 50: Docs/Old/Older 50).
Disk musicDisk()
{
    Disk d;
    // This listing order is the walk order that breaks size ties. "/r/.hidden" is listed and
    // cached but never appears in the built items. The root's 750 equals the shown top-level sum
    // 300 + 200 + 200 + 50 + 0.
    d.cache.dirChildren.insert("/r", {"/r/Empty", "/r/Music Videos", "/r/Movies", "/r/Music", "/r/Docs", "/r/.hidden"});
    d.cache.dirSizes.insert("/r", 750);
    d.cache.dirFileCounts.insert("/r", 9);
    d.folder("/r/Empty", 0, 0);
    d.folder("/r/Music Videos", 200, 2);
    d.folder("/r/Movies", 200, 1);
    d.folder("/r/Music", 300, 3, {"/r/Music/Live"});
    d.folder("/r/Music/Live", 100, 1);
    d.folder("/r/Docs", 50, 1, {"/r/Docs/Old"});
    d.folder("/r/Docs/Old", 50, 1, {"/r/Docs/Old/Older"});
    d.folder("/r/Docs/Old/Older", 50, 1);
    d.folder("/r/.hidden", 5, 1);
    return d;
}

// Reduces items to their paths so whole lists, order included, compare with one EXPECT_EQ.
QList<QByteArray> paths(const std::vector<DiskItemPtr> &items)
{
    QList<QByteArray> out;
    for (const DiskItemPtr &item : items)
        out.append(item->path);
    return out;
}

// Linear search by full path that returns null when absent; callers dereference the result, so
// they assume the path is present.
DiskItemPtr byName(const std::vector<DiskItemPtr> &items, const QByteArray &path)
{
    for (const DiskItemPtr &item : items) {
        if (item->path == path)
            return item;
    }
    return nullptr;
}

} // namespace

// Sorted by size descending: Music 300, then Music Videos and Movies tied at 200 in listing order,
// then Docs 50 and Empty 0. .hidden is left out.
TEST(DiskTree, BuildsLargestFirstKeepingWalkOrderForTies)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    EXPECT_EQ(paths(tree.rootItems()),
              (QList<QByteArray>{"/r/Music", "/r/Music Videos", "/r/Movies", "/r/Docs", "/r/Empty"}));
    // Empty is last because its size of 0 is the smallest.
    const DiskItemPtr empty = tree.rootItems().back();
    EXPECT_EQ(empty->size, 0);
    EXPECT_EQ(empty->fileCount, 0);
    EXPECT_TRUE(empty->isDirectory);
    EXPECT_TRUE(empty->isSizeLoaded);
    EXPECT_EQ(empty->name, "Empty");
    const DiskItemPtr music = tree.rootItems().front();
    ASSERT_EQ(music->children.size(), 1u);
    EXPECT_EQ(music->children[0]->path, "/r/Music/Live");
    // Music's file count is the cached 3, which already covers Live's one file and is not summed
    // again.
    EXPECT_EQ(music->fileCount, 3);

    // Built again: the same shape under new ids.
    const std::vector<DiskItemPtr> again = DiskTree::buildItemsFromCache("/r", d.result(), d.probe());
    EXPECT_EQ(paths(again), paths(tree.rootItems()));
    // Each build makes new ids, so records with the same path and size still do not compare equal.
    EXPECT_NE(again[0]->id, music->id);
    EXPECT_FALSE(*again[0] == *music);

    // Unknown parents and a trailing "/" give nothing.
    EXPECT_TRUE(DiskTree::buildItemsFromCache("/r/", d.result(), d.probe()).empty());
    EXPECT_TRUE(DiskTree().loadChildren("/r").empty());
}

TEST(DiskTree, VanishedAndChangedEntries)
{
    Disk d = musicDisk();
    // Three changes: Movies vanishes, Empty becomes a file that has no cached size, and Music
    // Videos becomes a file whose cached size is kept.
    d.now.remove("/r/Movies");
    d.now["/r/Empty"] = {PathProbe::Kind::Other, 7};       // became a file, no cached size
    d.now["/r/Music Videos"] = {PathProbe::Kind::Other, 9}; // became a file, cached size kept
    const std::vector<DiskItemPtr> items = DiskTree::buildItemsFromCache("/r", d.result(), d.probe());
    // Order is Music 300, Music Videos 200 (cached), Docs 50, then Empty at its probe size of 7.
    EXPECT_EQ(paths(items), (QList<QByteArray>{"/r/Music", "/r/Music Videos", "/r/Docs", "/r/Empty"}));
    const DiskItemPtr videos = byName(items, "/r/Music Videos");
    EXPECT_FALSE(videos->isDirectory);
    EXPECT_EQ(videos->size, 200);
    // A folder that became a file counts as one file and is no longer a directory.
    EXPECT_EQ(videos->fileCount, 1);
    EXPECT_EQ(byName(items, "/r/Empty")->size, 7);
}

// An opened level is the tree's own records; after a folder goes to the
// Trash it drops out of the rebuilt list while its parent keeps its size.
TEST(DiskTree, OpenedLevelsReuseTheTreesRecords)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    const DiskItemPtr docs = byName(tree.rootItems(), "/r/Docs");
    const std::vector<DiskItemPtr> opened = tree.loadChildren("/r/Docs");
    ASSERT_EQ(opened.size(), 1u);
    // Opening a level returns the same shared records held in the root's subtree, compared by
    // pointer, so an index filled from either sees the same ids.
    EXPECT_EQ(opened[0].get(), docs->children[0].get());
    EXPECT_EQ(tree.loadChildren("/r/Docs/Old")[0].get(), docs->children[0]->children[0].get());
    EXPECT_EQ(tree.loadChildren("/r")[0].get(), tree.rootItems()[0].get());

    // With Docs/Old gone from the live map, the Docs level rebuilds empty. The root still lists
    // five entries, and Docs keeps its cached 50.
    d.now.remove("/r/Docs/Old");
    EXPECT_TRUE(tree.loadChildren("/r/Docs").empty());
    EXPECT_EQ(tree.loadChildren("/r").size(), 5u);
    EXPECT_EQ(byName(tree.loadChildren("/r"), "/r/Docs")->size, 50);
}

// Whether a selected, indexed item lies above another: a leading part that
// ends at a separator, never the same path.
TEST(DiskSelection, SelectedParentComparesAtSeparators)
{
    // An item counts as below the selected path only when it starts with that path plus "/". So
    // "/a/Music Videos" is not below "/a/Music", and a path is never below itself.
    struct Case
    {
        QByteArray selected;
        QByteArray item;
        bool above;
    } cases[] = {
        {"/a/Music", "/a/Music/Live", true},
        {"/a/Music", "/a/Music/Live/2020", true},
        {"/a/Music", "/a/Music Videos", false},
        {"/a/Music", "/a/Music", false},
        {"/a/Music", "/a/Musi", false},
        {"/a", "/a/Music", true},
        {"/a/Music/", "/a/Music/x", false}, // keys never end in "/"
    };
    for (const Case &c : cases) {
        // A new index and selection per case keep earlier selections from leaking into later
        // answers.
        DiskItemIndex index;
        DiskSelection selection(index);
        const auto selected = std::make_shared<DiskItem>(c.selected, 1, true, 0);
        // The selected record is indexed because the selection resolves ids through the index; an
        // unindexed id is ignored.
        index.flattenItem(selected);
        selection.addSelection(*selected);
        // The queried item is not indexed; the answer comes from its path alone.
        const DiskItem item(c.item, 1, true, 0);
        EXPECT_EQ(selection.hasSelectedParent(item), c.above) << c.selected.constData() << " / " << c.item.constData();
    }
}

TEST(DiskSelection, TotalsCountTopMostItemsOnce)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    DiskItemIndex index;
    index.flattenAllItems(tree.rootItems());
    // Eight records: the five top-level folders plus Music/Live, Docs/Old and Docs/Old/Older.
    // .hidden is absent.
    EXPECT_EQ(index.size(), 8);
    // Looks up the tree's own records by path, so selections use the same ids that were indexed.
    const auto item = [&](const QByteArray &path) { return tree.find(path); };

    // count is selection.count(), which includes indexed descendants. Music plus Music Videos
    // gives 3 (Music, Live, Videos), and Docs gives 3 with Old and Older. Removing Docs/Old also
    // drops Older, which leaves 1.
    struct Step
    {
        const char *what;
        std::function<void(DiskSelection &)> act;
        qint64 total;
        QList<QByteArray> topMost;
        int count;
    } steps[] = {
        {"Music and Music Videos are both top-most",
         [&](DiskSelection &s) { s.addSelection(*item("/r/Music")); s.addSelection(*item("/r/Music Videos")); },
         500, {"/r/Music", "/r/Music Videos"}, 3},
        {"a folder counts its own size, not its subtree's sum",
         [&](DiskSelection &s) { s.addSelection(*item("/r/Docs")); }, 50, {"/r/Docs"}, 3},
        {"deselecting a sub-folder keeps the folder and its size",
         [&](DiskSelection &s) { s.addSelection(*item("/r/Docs")); s.removeSelection(*item("/r/Docs/Old")); },
         50, {"/r/Docs"}, 1},
        {"toggling twice selects nothing",
         [&](DiskSelection &s) { s.toggleSelect(*item("/r/Music")); s.toggleSelect(*item("/r/Music")); }, 0, {}, 0},
        {"Select All counts the top-level folders only",
         [&](DiskSelection &s) { s.selectAll(); }, 750, {"/r/Docs", "/r/Empty", "/r/Movies", "/r/Music", "/r/Music Videos"}, 8},
        {"Deselect All", [&](DiskSelection &s) { s.selectAll(); s.deselectAll(); }, 0, {}, 0},
    };
    // Every step starts from an empty selection over the same index.
    for (const Step &step : steps) {
        DiskSelection selection(index);
        step.act(selection);
        EXPECT_EQ(selection.totalSelectedSize(), step.total) << step.what;
        EXPECT_EQ(paths(selection.topMostSelected()), step.topMost) << step.what;
        EXPECT_EQ(selection.count(), step.count) << step.what;
    }

    // The same folder indexed under a second id (a list built fresh) and
    // selected twice is counted once; an id without an index entry is ignored.
    DiskSelection selection(index);
    // Builds new records under new ids; fresh[0] is a second record for /r/Music/Live. With the
    // tree's Live record also selected, the path is counted once: 100. The unindexed Movies adds
    // nothing.
    const std::vector<DiskItemPtr> fresh = DiskTree::buildItemsFromCache("/r/Music", d.result(), d.probe());
    index.flattenItems(fresh);
    selection.addSelection(*fresh[0]);
    selection.addSelection(*item("/r/Music/Live"));
    selection.addSelection(DiskItem("/r/Movies", 200, true, 1)); // never indexed
    EXPECT_EQ(selection.totalSelectedSize(), 100);
    EXPECT_EQ(selection.topMostSelected().size(), 1u);

    // A fresh record lies in no subtree of the tree's records, yet below a
    // selected folder by its path: it is not counted beside that folder.
    DiskSelection withParent(index);
    withParent.addSelection(*fresh[0]);
    withParent.addSelection(*item("/r/Music"));
    EXPECT_EQ(withParent.totalSelectedSize(), 300);
    EXPECT_EQ(paths(withParent.topMostSelected()), QList<QByteArray>{"/r/Music"});
    EXPECT_TRUE(withParent.hasSelectedParent(*fresh[0]));
}

// The top-most selected items by their definition, the slow way: the
// selected, indexed paths that no other such path lies below ("/" after it).
struct TopMostByDefinition
{
    // Selected, indexed records keyed by path in a QMap. Records sharing a path collapse into one
    // entry, and keys come out in byte order, the order topMostSelected() is expected to match.
    qint64 total = 0;
    QList<QByteArray> paths;
    QList<QByteArray> selectedPaths;

    TopMostByDefinition(const DiskItemIndex &index, const QSet<QUuid> &selected)
    {
        // A later record with the same path overwrites the earlier one's size.
        QMap<QByteArray, qint64> byPath;
        for (auto it = index.items().cbegin(); it != index.items().cend(); ++it) {
            if (selected.contains(it.key()))
                byPath.insert(it.value()->path, it.value()->size);
        }
        selectedPaths = byPath.keys();
        for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
            if (!hasParent(it.key())) {
                total += it.value();
                paths.append(it.key());
            }
        }
    }
    bool hasParent(const QByteArray &path) const
    {
        // Compares against the prefix plus "/", so a sibling that merely begins like the path is
        // not its parent, and no path is its own parent.
        return std::any_of(selectedPaths.cbegin(), selectedPaths.cend(),
                           [&](const QByteArray &above) { return path.startsWith(above + "/"); });
    }
};

// However the index was filled and whatever was picked (Select All, every
// item by hand, Select All with folders cleared since), the top-most items,
// their total and the selected-parent answer are those of the definition.
TEST(DiskSelection, TopMostItemsMatchTheirDefinition)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    // Each call builds a level afresh with new ids; the index then holds duplicate paths beside
    // the tree's records.
    const auto fresh = [&](const QByteArray &path) { return DiskTree::buildItemsFromCache(path, d.result(), d.probe()); };
    // The five top-level paths in byte order, the order topMostSelected() returns.
    const QList<QByteArray> topLevel{"/r/Docs", "/r/Empty", "/r/Movies", "/r/Music", "/r/Music Videos"};

    // Select All on each filling: its total, top-most items and count.
    struct Fill
    {
        const char *what;
        std::function<void(DiskItemIndex &)> fill;
        qint64 total;
        QList<QByteArray> topMost;
        // count is the number of indexed records Select All marks. 10 is the eight tree records
        // plus fresh Docs/Old and Older, and 16 is both full listings. A record indexed twice by
        // the same id stays one entry, which keeps 8.
        int count;
    } fills[] = {
        {"a scan", [&](DiskItemIndex &i) { i.flattenAllItems(tree.rootItems()); }, 750, topLevel, 8},
        {"an opened level of the tree's own records",
         [&](DiskItemIndex &i) { i.flattenAllItems(tree.rootItems()); i.flattenItems(tree.loadChildren("/r/Music")); },
         750, topLevel, 8},
        {"a sub-folder listed afresh beside its folder",
         [&](DiskItemIndex &i) { i.flattenAllItems(tree.rootItems()); i.flattenItems(fresh("/r/Docs")); }, 750, topLevel, 10},
        {"the top level listed afresh",
         [&](DiskItemIndex &i) { i.flattenAllItems(tree.rootItems()); i.flattenItems(fresh("/r")); }, 750, topLevel, 16},
        {"a folder listed after its own sub-folder",
         [&](DiskItemIndex &i) { i.flattenItems(fresh("/r/Docs/Old")); i.flattenItems(fresh("/r/Docs")); }, 50, {"/r/Docs/Old"}, 3},
        {"a record indexed before the folder that holds it",
         [&](DiskItemIndex &i) { i.flattenItem(tree.find("/r/Docs/Old")); i.flattenItems(tree.rootItems()); },
         750, topLevel, 8},
        {"built on the pool and handed over",
         [&](DiskItemIndex &i) {
             // topMost() is asked on the built index before replaceWith. Afterwards the fresh
             // Music records placed in i beforehand are gone, as the count of 8 shows.
             DiskItemIndex built;
             built.flattenAllItems(tree.rootItems());
             built.topMost();
             i.flattenItems(fresh("/r/Music"));
             i.replaceWith(std::move(built));
         },
         750, topLevel, 8},
        {"an empty index", [](DiskItemIndex &) {}, 0, {}, 0},
    };
    // Clears through the tree's record, and only when the path exists.
    const auto clear = [&](DiskSelection &s, const char *path) {
        if (const DiskItemPtr item = tree.find(path))
            s.removeSelection(*item);
    };
    // Every pick runs over every fill, so each way of selecting meets each index shape.
    const std::pair<const char *, std::function<void(const DiskItemIndex &, DiskSelection &)>> picks[] = {
        {"Select All", [](const DiskItemIndex &, DiskSelection &s) { s.selectAll(); }},
        {"every item by hand",
         [](const DiskItemIndex &i, DiskSelection &s) {
             // Adds every indexed record, duplicates under other ids included.
             for (const DiskItemPtr &item : i.items())
                 s.addSelection(*item);
         }},
        {"Select All, then Music cleared", [&](const DiskItemIndex &, DiskSelection &s) { s.selectAll(); clear(s, "/r/Music"); }},
        {"Select All, then Docs/Old and Movies cleared",
         [&](const DiskItemIndex &, DiskSelection &s) { s.selectAll(); clear(s, "/r/Docs/Old"); clear(s, "/r/Movies"); }},
        {"Select All, then Docs cleared and Docs/Old picked again",
         [&](const DiskItemIndex &, DiskSelection &s) { s.selectAll(); clear(s, "/r/Docs"); s.addSelection(*tree.find("/r/Docs/Old")); }},
        {"Music and its sub-folder", [&](const DiskItemIndex &, DiskSelection &s) { s.addSelection(*tree.find("/r/Music")); }},
    };
    // First checks Select All against the fixed expectations. Then each pick is checked against
    // TopMostByDefinition, built from the ids the selection reports.
    for (const Fill &f : fills) {
        DiskItemIndex index;
        f.fill(index);
        DiskSelection all(index);
        all.selectAll();
        EXPECT_EQ(all.count(), f.count) << f.what;
        EXPECT_EQ(all.totalSelectedSize(), f.total) << f.what;
        EXPECT_EQ(paths(all.topMostSelected()), f.topMost) << f.what;
        for (const auto &[what, pick] : picks) {
            DiskSelection selection(index);
            pick(index, selection);
            // The reference uses only the selected ids and the index, so the check does not depend
            // on how the selection reached them.
            const TopMostByDefinition expected(index, selection.selectedItems());
            EXPECT_EQ(selection.totalSelectedSize(), expected.total) << f.what << ", " << what;
            EXPECT_EQ(paths(selection.topMostSelected()), expected.paths) << f.what << ", " << what;
            // Checked for every indexed record, selected or not.
            for (const DiskItemPtr &item : index.items())
                EXPECT_EQ(selection.hasSelectedParent(*item), expected.hasParent(item->path))
                    << f.what << ", " << what << ": " << item->path.constData();
        }
    }
}

// Folders indexed after a Select All are not selected, so the index's own
// top-most items no longer answer for the selection.
TEST(DiskSelection, FoldersIndexedAfterSelectAllAreNotSelected)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    DiskItemIndex index;
    index.flattenAllItems(tree.rootItems());
    DiskSelection selection(index);
    selection.selectAll();
    ASSERT_EQ(selection.totalSelectedSize(), 750);

    // Indexes a fresh /r listing (eight new ids) and an unrelated /s/Other after Select All. None
    // of them becomes selected, so the count, total and top-most list stay as before.
    index.flattenItems(DiskTree::buildItemsFromCache("/r", d.result(), d.probe()));
    const auto other = std::make_shared<DiskItem>("/s/Other", 40, true, 1);
    index.flattenItem(other);
    EXPECT_EQ(selection.count(), 8);
    EXPECT_FALSE(selection.isSelected(other->id));
    EXPECT_EQ(selection.totalSelectedSize(), 750);
    EXPECT_EQ(paths(selection.topMostSelected()),
              (QList<QByteArray>{"/r/Docs", "/r/Empty", "/r/Movies", "/r/Music", "/r/Music Videos"}));
}

TEST(DiskDeletion, MovesTopMostItemsAndReportsFailures)
{
    Disk d = musicDisk();
    const DiskTree tree(std::make_shared<ScanResult>(d.result()), "/r", d.probe());
    DiskItemIndex index;
    index.flattenAllItems(tree.rootItems());

    struct Case
    {
        const char *what;
        // Paths of the tree's records to select; failing lists those whose move reports failure.
        QList<QByteArray> select;
        QSet<QByteArray> failing;
        QList<QByteArray> moved;
        int deleted, failed;
        qint64 freed;
    } cases[] = {
        {"Music and Movies both go", {"/r/Music", "/r/Movies"}, {}, {"/r/Movies", "/r/Music"}, 2, 0, 500},
        {"a failed move frees nothing", {"/r/Music"}, {"/r/Music"}, {}, 0, 1, 0},
        {"one moves, one fails", {"/r/Music", "/r/Movies"}, {"/r/Movies"}, {"/r/Music"}, 1, 1, 300},
        {"sub-folders go with their folder", {"/r/Docs", "/r/Docs/Old"}, {}, {"/r/Docs"}, 1, 0, 50},
        {"nothing selected", {}, {}, {}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        DiskSelection selection(index);
        for (const QByteArray &path : c.select)
            selection.addSelection(*tree.find(path));
        QList<QByteArray> moved;
        DiskDeletion::Environment env;
        // A trash path outside /r, so no selected folder holds it.
        env.homeTrash = QStringLiteral("/elsewhere/Trash");
        // Records each path it would move, and touches no files.
        env.moveToTrash = [&](TrashBatch &, const QByteArray &path) {
            if (c.failing.contains(path))
                return fakeTrashMove(false);
            moved.append(path);
            return fakeTrashMove(true);
        };
        const DiskDeletion::Outcome out = DiskDeletion::deleteSelected(selection, env);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_EQ(out.deleted, c.deleted) << c.what;
        EXPECT_EQ(out.failed, c.failed) << c.what;
        EXPECT_EQ(out.freedBytes, c.freed) << c.what;
        // The selection is emptied whether the moves succeeded or failed.
        EXPECT_TRUE(selection.isEmpty()) << c.what;
    }
}

// A folder that holds the home trash never moves (it would go into itself);
// a real move goes to the Trash by the entry's bytes, a name that is not
// UTF-8 included.
TEST(DiskDeletion, NeverMovesTheTrashAndKeepsNameBytes)
{
    // Uses a real directory tree, so the move and the trash check act on disk.
    TestSupport::FixtureTree fixture;
    const QByteArray root = QFile::encodeName(fixture.path());
    const QByteArray odd = root + "/odd\xff";
    // Created through mkdir with the raw bytes, so the name never passes through a QString.
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    fixture.mkdir("home/.local/share/Trash");
    const QString homeTrash = fixture.filePath("home/.local/share/Trash");

    DiskItemIndex index;
    // The sizes 10 and 4 exist only so freedBytes shows which move succeeded.
    const auto home = std::make_shared<DiskItem>(root + "/home", 10, true, 1);
    const auto oddItem = std::make_shared<DiskItem>(odd, 4, true, 0);
    index.flattenItems({home, oddItem});
    DiskSelection selection(index);
    selection.addSelection(*home);
    selection.addSelection(*oddItem);
    DiskDeletion::Environment env;
    env.homeTrash = homeTrash; // the batch's own moves, into the fixture's Trash
    const DiskDeletion::Outcome out = DiskDeletion::deleteSelected(selection, env);
    // The home folder holding the trash counts as failed and stays. The odd-named folder moves and
    // frees its 4.
    EXPECT_EQ(out.deleted, 1);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(out.freedBytes, 4);
    struct stat st = {};
    EXPECT_NE(::lstat(odd.constData(), &st), 0);
    // The moved entry appears under the trash's files folder with its name bytes unchanged.
    EXPECT_EQ(::lstat(QFile::encodeName(homeTrash + "/files/").append("odd\xff").constData(), &st), 0);
    EXPECT_EQ(::lstat((root + "/home").constData(), &st), 0);
}
