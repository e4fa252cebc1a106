// The flattened results list: its rows follow the view model's sections,
// opening and closing a tile inserts and removes rows, and selection changes
// reach the rows as dataChanged, never as a reset.
#include "Pages/SmartClean/SmartCleanResultsModel.h"

#include "Services/Cleaner/CleanerEngine.h"
#include "Pages/SmartClean/SmartCleanViewModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Delivers a fixed list of items as soon as a scan starts.
class InstantEngine : public CleanerEngine
{
public:
    explicit InstantEngine(QList<CleanableItem> items)
        : m_items(std::move(items))
    {
    }

    void scan(bool, ScanProgress, ScanCompletion completion) override { completion(m_items); }
    void cleanFilesProgressive(const QSet<QUuid> &, const QList<CleanableItem> &, CleanProgress,
                               CleanCompletion completion) override
    {
        completion(CleanResult::success(0));
    }
    void cancelOperation() override {}

private:
    QList<CleanableItem> m_items;
};

using S = SafetyLevel;

CleanableItem itemOfLevels(CleanCategory category, const QList<S> &levels, const QString &stem = QStringLiteral("f"))
{
    QList<CleanableFile> files;
    qint64 total = 0;
    for (int i = 0; i < levels.size(); ++i) {
        const QString name = stem + QString::number(i);
        files.append(CleanableFile(name, QStringLiteral("/home/u/") + name, 1000 * (i + 1), levels[i]));
        total += 1000 * (i + 1);
    }
    return CleanableItem(category, QStringLiteral("/home/u"), total, files);
}

QString id(const CleanableItem &item)
{
    return item.id.toString(QUuid::WithoutBraces);
}

QString id(const CleanableFile &file)
{
    return file.id.toString(QUuid::WithoutBraces);
}

// A page that scans and cleans with `engine`.
std::unique_ptr<SmartCleanViewModel> pageOn(CleanerEngine &engine)
{
    SmartCleanViewModel::Environment env;
    env.cleaner = &engine;
    return std::make_unique<SmartCleanViewModel>(env);
}

class ResultsModelTest : public ::testing::Test
{
protected:
    // Scans `items` into a fresh view model and builds the model over it,
    // checked by Qt's model tester throughout.
    void load(QList<CleanableItem> items)
    {
        tester.reset();
        model.reset();
        vm.reset();
        engine.reset();
        engine = std::make_unique<InstantEngine>(items);
        vm = pageOn(*engine);
        vm->startScan(false, [](bool) {});
        model = std::make_unique<SmartCleanResultsModel>();
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->setViewModel(vm.get());
    }

    int kind(int row) const { return model->get(row, QStringLiteral("kind")).toInt(); }
    QVariant role(int row, const char *name) const { return model->get(row, QString::fromLatin1(name)); }
    QList<int> kinds() const
    {
        QList<int> out;
        for (int r = 0; r < model->rowCount(); ++r)
            out.append(kind(r));
        return out;
    }

    std::unique_ptr<InstantEngine> engine;
    std::unique_ptr<SmartCleanViewModel> vm;
    std::unique_ptr<SmartCleanResultsModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

using K = SmartCleanResultsModel;

TEST_F(ResultsModelTest, SectionsInOrderWithOnlyTheirTiles)
{
    // Engine order: unsafe, safe, caution, safe. Sections come safe, caution,
    // protected; tiles keep the results' order within a section.
    const CleanableItem unsafeItem = itemOfLevels(CleanCategory::SystemCache, {S::Unsafe, S::Unsafe});
    const CleanableItem safe1 = itemOfLevels(CleanCategory::AppCache, {S::Safe});
    const CleanableItem caution = itemOfLevels(CleanCategory::Logs, {S::Caution, S::Caution, S::Safe});
    const CleanableItem safe2 = itemOfLevels(CleanCategory::Trash, {});
    load({unsafeItem, safe1, caution, safe2});

    EXPECT_EQ(kinds(), (QList<int>{K::SectionHeader, K::TileHeader, K::TileHeader, K::SectionHeader, K::TileHeader,
                                   K::SectionHeader, K::TileHeader}));
    EXPECT_EQ(role(0, "safety").toInt(), int(S::Safe));
    EXPECT_EQ(role(3, "safety").toInt(), int(S::Caution));
    EXPECT_EQ(role(5, "safety").toInt(), int(S::Unsafe));
    EXPECT_EQ(role(1, "itemId").toString(), id(safe1));
    EXPECT_EQ(role(2, "itemId").toString(), id(safe2));
    EXPECT_EQ(role(2, "positionInSection").toInt(), 1);
    EXPECT_EQ(role(4, "positionInSection").toInt(), 0);
    EXPECT_EQ(role(1, "categoryName").toString(), QStringLiteral("App Cache"));
    EXPECT_EQ(role(1, "categoryIcon").toString(), QStringLiteral("app.fill"));
    // No singular form, no grouping, the file-style size.
    EXPECT_EQ(role(1, "itemCountText").toString(), QStringLiteral("1 items"));
    EXPECT_EQ(role(2, "itemCountText").toString(), QStringLiteral("0 items"));
    EXPECT_EQ(role(4, "itemSizeText").toString(), QStringLiteral("6 KB"));
    EXPECT_EQ(model->tileCount(), 4);

    // Only the caution and protected sections.
    load({caution, unsafeItem});
    EXPECT_EQ(kinds(), (QList<int>{K::SectionHeader, K::TileHeader, K::SectionHeader, K::TileHeader}));
    EXPECT_EQ(role(0, "safety").toInt(), int(S::Caution));
}

TEST_F(ResultsModelTest, OpeningInsertsRowsAndClosingRemovesThemWithoutReset)
{
    const CleanableItem a = itemOfLevels(CleanCategory::AppCache, {S::Safe, S::Caution, S::Unsafe});
    const CleanableItem empty = itemOfLevels(CleanCategory::Trash, {});
    const CleanableItem b = itemOfLevels(CleanCategory::Logs, {S::Caution, S::Caution});
    load({a, empty, b});
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    model->setExpanded(id(b), true);
    model->setExpanded(id(a), true);
    EXPECT_EQ(kinds(), (QList<int>{K::SectionHeader, K::TileHeader, K::TileOpenTop, K::FileRow, K::FileRow,
                                   K::FileRow, K::TileOpenBottom, K::TileHeader, K::SectionHeader, K::TileHeader,
                                   K::TileOpenTop, K::FileRow, K::FileRow, K::TileOpenBottom}));
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 2); // a's rows right under its header
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 6);
    EXPECT_TRUE(role(1, "isExpanded").toBool());
    EXPECT_EQ(model->headerRowOf(id(b)), 9);
    EXPECT_EQ(model->rowOfFile(id(b.files[1])), 12);
    EXPECT_EQ(role(12, "fileName").toString(), QStringLiteral("f1"));
    EXPECT_TRUE(role(12, "isLastFile").toBool());
    EXPECT_FALSE(role(11, "isLastFile").toBool());
    EXPECT_TRUE(role(5, "isReadOnly").toBool()); // the unsafe file
    EXPECT_FALSE(role(4, "isReadOnly").toBool());
    EXPECT_EQ(role(4, "safety").toInt(), int(S::Caution));
    EXPECT_EQ(role(4, "fileSizeText").toString(), QStringLiteral("2 KB"));

    // A tile without files shows "No files found" as its last row.
    model->setExpanded(id(empty), true);
    EXPECT_EQ(kind(8), K::TileOpenTop);
    EXPECT_EQ(kind(9), K::TileNoFiles);
    EXPECT_EQ(model->headerRowOf(id(b)), 11);

    // Closing drops the rows; reopening builds them again; unknown ids and
    // repeats change nothing.
    model->setExpanded(id(a), false);
    model->setExpanded(id(a), false);
    model->setExpanded(QStringLiteral("not-an-id"), true);
    EXPECT_EQ(model->headerRowOf(id(b)), 6);
    EXPECT_EQ(model->rowOfFile(id(a.files[0])), -1);
    EXPECT_FALSE(model->isExpanded(id(a)));
    model->toggleExpandedAt(model->headerRowOf(id(b)));
    model->toggleExpandedAt(model->headerRowOf(id(empty)));
    EXPECT_EQ(kinds(), (QList<int>{K::SectionHeader, K::TileHeader, K::TileHeader, K::SectionHeader, K::TileHeader}));
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(ResultsModelTest, EdgeFractionsSpanTheWholeOpenTile)
{
    const CleanableItem a = itemOfLevels(CleanCategory::AppCache, QList<S>(500, S::Safe));
    load({a});
    EXPECT_EQ(role(1, "tileTopFraction").toDouble(), 0.0);
    EXPECT_EQ(role(1, "tileBottomFraction").toDouble(), 1.0);
    model->setExpanded(id(a), true);
    ASSERT_EQ(model->rowCount(), 1 + 1 + 1 + 500 + 1);
    double previous = 0;
    for (int r = 1; r < model->rowCount(); ++r) {
        const double top = role(r, "tileTopFraction").toDouble();
        const double bottom = role(r, "tileBottomFraction").toDouble();
        EXPECT_NEAR(top, previous, 1e-9) << "row " << r;
        EXPECT_LT(top, bottom);
        previous = bottom;
    }
    EXPECT_NEAR(previous, 1.0, 1e-9);
}

TEST_F(ResultsModelTest, SelectionFollowsTheViewModelRowByRow)
{
    // Pre-selection: the safe files of the safe item only.
    const CleanableItem a = itemOfLevels(CleanCategory::AppCache, {S::Safe, S::Caution, S::Unsafe, S::Safe});
    const CleanableItem b = itemOfLevels(CleanCategory::Logs, {S::Caution, S::Caution, S::Safe});
    load({a, b});
    model->setExpanded(id(a), true);
    model->setExpanded(id(b), true);
    const int headerA = model->headerRowOf(id(a));
    const int headerB = model->headerRowOf(id(b));
    EXPECT_EQ(role(headerA, "selectedCount").toInt(), 2);
    EXPECT_FALSE(role(headerA, "isAllSelected").toBool());
    EXPECT_TRUE(role(model->rowOfFile(id(a.files[0])), "isSelected").toBool());
    EXPECT_FALSE(role(model->rowOfFile(id(a.files[1])), "isSelected").toBool());
    EXPECT_EQ(role(headerB, "selectedCount").toInt(), 0);

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    // A row's check box: one file, through the view model.
    model->toggleFileAt(model->rowOfFile(id(a.files[1])));
    EXPECT_TRUE(vm->selectedFileIDs().contains(a.files[1].id));
    EXPECT_TRUE(role(model->rowOfFile(id(a.files[1])), "isSelected").toBool());
    EXPECT_EQ(role(headerA, "selectedCount").toInt(), 3);
    EXPECT_TRUE(role(headerA, "isAllSelected").toBool()); // the unsafe file does not count
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), model->rowOfFile(id(a.files[1])));
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().row(), headerA);

    // A protected row has no check box: nothing happens.
    model->toggleFileAt(model->rowOfFile(id(a.files[2])));
    EXPECT_FALSE(vm->selectedFileIDs().contains(a.files[2].id));

    // The tile's button: "Deselect" when all selectable files are in.
    changed.clear();
    model->toggleTileSelectionAt(headerA);
    EXPECT_EQ(role(headerA, "selectedCount").toInt(), 0);
    EXPECT_FALSE(role(headerA, "isAllSelected").toBool());
    // One range for the tile's rows and one for its header, however many
    // notifications the view model sent.
    EXPECT_EQ(changed.size(), 2);
    model->toggleTileSelectionAt(headerB);
    EXPECT_EQ(role(headerB, "selectedCount").toInt(), 3);
    EXPECT_TRUE(role(model->rowOfFile(id(b.files[2])), "isSelected").toBool());

    // Changes made elsewhere (the selection bar) reach the rows too.
    vm->selectAllSafe();
    EXPECT_EQ(role(headerA, "selectedCount").toInt(), 2);
    EXPECT_EQ(role(headerB, "selectedCount").toInt(), 1);
    EXPECT_FALSE(role(model->rowOfFile(id(b.files[0])), "isSelected").toBool());
    vm->deselectAll();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (kind(r) == K::FileRow) {
            EXPECT_FALSE(role(r, "isSelected").toBool()) << "row " << r;
        }
    }
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(ResultsModelTest, TilesThatCannotBeSelected)
{
    // All protected: "Deselect" (everything selectable is selected), and
    // pressing it changes nothing. Without files: no button at all.
    const CleanableItem locked = itemOfLevels(CleanCategory::SystemCache, {S::Unsafe, S::Unsafe, S::Unsafe});
    const CleanableItem empty = itemOfLevels(CleanCategory::Trash, {});
    load({locked, empty});
    const int headerLocked = model->headerRowOf(id(locked));
    const int headerEmpty = model->headerRowOf(id(empty));
    EXPECT_TRUE(role(headerLocked, "isAllSelected").toBool());
    EXPECT_FALSE(role(headerEmpty, "isAllSelected").toBool());
    QSignalSpy selection(vm.get(), &SmartCleanViewModel::selectedFileIDsChanged);
    model->toggleTileSelectionAt(headerLocked);
    model->toggleTileSelectionAt(headerEmpty);
    EXPECT_TRUE(vm->selectedFileIDs().isEmpty());
    EXPECT_EQ(role(headerLocked, "selectedCount").toInt(), 0);
    EXPECT_TRUE(role(headerLocked, "isAllSelected").toBool());

    // A read-only model offers no selection at all.
    const CleanableItem open = itemOfLevels(CleanCategory::AppCache, {S::Caution});
    load({open});
    model->setIsReadOnly(true);
    model->setExpanded(id(open), true);
    model->toggleTileSelectionAt(model->headerRowOf(id(open)));
    model->toggleFileAt(model->rowOfFile(id(open.files[0])));
    EXPECT_TRUE(vm->selectedFileIDs().isEmpty());
    EXPECT_TRUE(role(model->rowOfFile(id(open.files[0])), "isReadOnly").toBool());
}

TEST_F(ResultsModelTest, NewResultsStartClosedAndAViewModelGoingAwayEmptiesTheList)
{
    const CleanableItem a = itemOfLevels(CleanCategory::AppCache, {S::Safe});
    load({a});
    model->setExpanded(id(a), true);
    EXPECT_EQ(model->rowCount(), 5);
    // A successful clean empties the results.
    vm->cleanSelectedWithProgress([](double, qint64) {}, [](qint64) {});
    EXPECT_EQ(model->rowCount(), 0);
    model->setExpanded(id(a), false);
    load({a});
    EXPECT_EQ(model->rowCount(), 2);
    vm.reset();
    EXPECT_EQ(model->viewModel(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ResultsModelTest, AReplacedViewModelGoingAwayLeavesTheNewOnesRows)
{
    const CleanableItem a = itemOfLevels(CleanCategory::AppCache, {S::Safe});
    const CleanableItem b = itemOfLevels(CleanCategory::Logs, {S::Safe, S::Caution});
    load({a});
    auto old = std::move(vm);
    // A second page's view model takes over the list.
    InstantEngine second({b});
    auto fresh = pageOn(second);
    fresh->startScan(false, [](bool) {});
    model->setViewModel(fresh.get());
    const int rows = model->rowCount();
    ASSERT_GT(rows, 0);
    struct Case
    {
        const char *when;
        bool setBetween; // the old one dies, then (before the queued clear) a view model is set again
    };
    for (const Case c : {Case{"after the switch", false}, Case{"with a switch pending", true}}) {
        SCOPED_TRACE(c.when);
        if (c.setBetween) {
            old = pageOn(second);
            model->setViewModel(old.get());
            old.reset(); // its clear is queued...
            model->setViewModel(fresh.get()); // ...and the list is taken over again first
        } else {
            old.reset();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(model->viewModel(), fresh.get());
        EXPECT_EQ(model->rowCount(), rows);
    }
}

} // namespace
