/*
 * Tests the list model that sits over the large-files view model, checking that filters,
 * selection, deletion, rescans and swapping the view model each announce only the row inserts,
 * removes and role changes that are needed. ListHarness builds a view model whose search returns a
 * list the test sets, whose trash refuses chosen paths and whose reveal records paths, and it
 * attaches the model to that view model. ModelLog turns every model signal into a short string,
 * and each step compares the strings with take(). The harness destructor detaches the model before
 * the view model goes.
 */
#include "Pages/LargeFiles/LargeFilesListModel.h"
#include "Pages/LargeFiles/LargeFilesTexts.h"
#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include "LargeFilesFixture.h"
#include "ManualFlowTimer.h"
#include "TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

using LargeFilesTest::file;

// Every change the model announces, as text: "+first..last" for inserted
// rows, "-first..last" for removed ones, "~first..last:roles" for changed
// ones (role numbers relative to the first role), "reset". It stops
// listening when it goes, even where the model outlives it.
class ModelLog
{
public:
    // Every connection has m_listening as its context object, so the connections end when the log
    // is destroyed, even while the model lives on.
    explicit ModelLog(LargeFilesListModel &model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_listening, [this](const QModelIndex &, int a, int b) {
            events.append(QStringLiteral("+%1..%2").arg(a).arg(b));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_listening, [this](const QModelIndex &, int a, int b) {
            events.append(QStringLiteral("-%1..%2").arg(a).arg(b));
        });
        // Roles are printed through roleName; a change with an empty roles list prints nothing
        // after the colon.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_listening,
                         [this](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                             QStringList names;
                             for (int role : roles)
                                 names.append(roleName(role));
                             events.append(QStringLiteral("~%1..%2:%3").arg(a.row()).arg(b.row()).arg(names.join(',')));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_listening, [this] { events.append(QStringLiteral("reset")); });
    }

    // Only the three roles the tests look for get names; any other role prints as its number, so
    // an unexpected role still shows up in the log.
    static QString roleName(int role)
    {
        switch (role) {
        case LargeFilesListModel::IsSelectedRole:
            return QStringLiteral("selected");
        case LargeFilesListModel::SizeFractionRole:
            return QStringLiteral("fraction");
        case LargeFilesListModel::IsLastRole:
            return QStringLiteral("last");
        default:
            return QString::number(role);
        }
    }

    // The events since the last take, separated by spaces.
    std::string take() { return std::exchange(events, {}).join(QLatin1Char(' ')).toStdString(); }

    // Events are kept in the order the signals arrived until take() clears them.
    QStringList events;

private:
    // A plain QObject whose only job is to be the context of the connections.
    QObject m_listening;
};

// A view model with faked moves and a list model on it; only the file list, the refused paths and
// the revealed paths vary between tests.
struct ListHarness
{
    ListHarness()
    {
        LargeFilesViewModel::Environment env;
        env.search.home.home = QStringLiteral("/nonexistent-home"); // the moves are faked
        // The lambda holds its own copy of the shared pointer, so each run returns whatever scanTo
        // last stored in *next. The error part is always empty, so every scan succeeds.
        env.runSearch = [next = next](qint64, const LargeFileSearch::Progress &, const std::atomic<bool> *) {
            return LargeFileSearch::Outcome{*next, {}};
        };
        // A manual timer, so no timed step runs unless a test advances it.
        env.timer = std::make_shared<ManualFlowTimer>();
        // A move fails only for paths listed in refuse; no file is touched.
        env.moveToTrash = [this](TrashBatch &, const QString &path) {
            Trash::Result result;
            result.ok = !refuse.contains(path);
            return result;
        };
        env.reveal = [this](const QString &path) { revealed.append(path); };
        vm = std::make_unique<LargeFilesViewModel>(std::move(env));
        model.setViewModel(vm.get());
    }

    ~ListHarness()
    {
        // The model lets go of the view model before it is destroyed, and the global queues are
        // drained, so no background work outlives the harness.
        model.setViewModel(nullptr);
        vm.reset();
        Dispatch::waitForGlobalQueues();
    }

    // Blocks until the scan has ended. The ASSERT only leaves this helper, not the test that
    // called it.
    void scanTo(QList<FoundFile> files)
    {
        *next = std::move(files);
        vm->startScan();
        ASSERT_TRUE(waitUntil([this] { return !vm->isScanning(); }));
    }

    // Reads the rows through rowAt, the same way a view would.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < model.count(); ++i)
            out.append(model.rowAt(i).name);
        return out;
    }

    QList<bool> selected() const
    {
        QList<bool> out;
        for (int i = 0; i < model.count(); ++i)
            out.append(model.rowAt(i).isSelected);
        return out;
    }

    std::shared_ptr<QList<FoundFile>> next = std::make_shared<QList<FoundFile>>();
    QStringList refuse;
    QStringList revealed;
    std::unique_ptr<LargeFilesViewModel> vm;
    LargeFilesListModel model;
};

// Five files in falling size: three videos (a, c, e), one document (b) and one archive (d). The
// sizes give simple fractions of the largest file, for example c is 2 GB / 4 GB = 0.5.
const QList<FoundFile> kFiles = {
    file("/h/Movies/a.mp4", 4'000'000'000), file("/h/Documents/b.pdf", 3'000'000'000),
    file("/h/Movies/c.mkv", 2'000'000'000), file("/h/Downloads/d.zip", 1'000'000'000),
    file("/h/Movies/e.mov", 500'000'000),
};

} // namespace

TEST(LargeFilesListModel, AKindFilterRemovesAndInsertsOnlyTheRowsThatDiffer)
{
    ListHarness h;
    ModelLog log(h.model);
    h.scanTo(kFiles);
    // The first scan inserts all five rows in a single run.
    EXPECT_EQ(log.take(), "+0..4");
    EXPECT_EQ(h.names(), (QStringList{"a.mp4", "b.pdf", "c.mkv", "d.zip", "e.mov"}));

    h.vm->setSelectedCategory(FileCategory::Videos);
    // Under Videos, d (row 3) is removed before b (row 1). Removals go from the bottom up, so each
    // index is still valid when it is announced.
    EXPECT_EQ(log.take(), "-3..3 -1..1");
    EXPECT_EQ(h.names(), (QStringList{"a.mp4", "c.mkv", "e.mov"}));

    // Nothing in common: the three leave in one run, the one comes.
    h.vm->setSelectedCategory(FileCategory::Documents);
    EXPECT_EQ(log.take(), "-0..2 +0..0");

    // Back to all: the rows around b come in two runs; b is no longer last.
    h.vm->setSelectedCategory(FileCategory::All);
    // The last-row change for b is announced after both insertions.
    EXPECT_EQ(log.take(), "+0..0 +2..4 ~1..1:last");
    EXPECT_EQ(h.names(), (QStringList{"a.mp4", "b.pdf", "c.mkv", "d.zip", "e.mov"}));

    // The same kind again, and a kind without files.
    h.vm->setSelectedCategory(FileCategory::All);
    // Choosing the category already shown emits nothing.
    EXPECT_EQ(log.take(), "");
    h.vm->setSelectedCategory(FileCategory::Images);
    // Images has no files, so every row leaves in one run and the count drops to zero.
    EXPECT_EQ(log.take(), "-0..4");
    EXPECT_EQ(h.model.count(), 0);
}

TEST(LargeFilesListModel, SelectionReachesOnlyTheRowsWhoseMarkChanges)
{
    ListHarness h;
    h.scanTo(kFiles);
    ModelLog log(h.model);

    // Toggling a row changes only that row's selected role, with no insert or remove.
    h.model.toggleAt(2);
    EXPECT_EQ(log.take(), "~2..2:selected");
    EXPECT_EQ(h.selected(), (QList<bool>{false, false, true, false, false}));

    // Select All under Videos: a and e change, c already shows its mark.
    h.vm->setSelectedCategory(FileCategory::Videos);
    // Throws away the filter's own remove events before checking the selection.
    log.take();
    h.vm->selectAll();
    // Under Videos the rows are a=0, c=1 and e=2. Only 0 and 2 change, and they are reported
    // separately because they are not next to each other.
    EXPECT_EQ(log.take(), "~0..0:selected ~2..2:selected");

    // Under Documents the videos stay selected, out of sight: one new row, no
    // change for hidden ones; Select All here drops the videos silently.
    h.vm->setSelectedCategory(FileCategory::Documents);
    EXPECT_EQ(log.take(), "-0..2 +0..0");
    EXPECT_EQ(h.selected(), QList<bool>{false});
    h.vm->selectAll();
    // Selecting b is the only signal; the videos lose their selection with no event, since they
    // are not rows here.
    EXPECT_EQ(log.take(), "~0..0:selected");

    // Back to all: the videos come back unselected, runs of changes grouped.
    h.vm->setSelectedCategory(FileCategory::All);
    log.take();
    // Only b is still selected; the videos came back without their marks.
    EXPECT_EQ(h.selected(), (QList<bool>{false, true, false, false, false}));
    h.vm->selectAll();
    // Rows 0 and 2 to 4 change, with 2..4 merged into one range; row 1 (b) was already selected.
    EXPECT_EQ(log.take(), "~0..0:selected ~2..4:selected");
    h.vm->deselectAll();
    // All five rows change together in one range.
    EXPECT_EQ(log.take(), "~0..4:selected");
    h.vm->deselectAll();
    // With nothing selected, deselecting again emits nothing.
    EXPECT_EQ(log.take(), "");
}

TEST(LargeFilesListModel, ADeletionRemovesTheMovedRowsAndRefillsTheBars)
{
    ListHarness h;
    // d will not move and is still on disk, so it stays listed and selected.
    TestSupport::FixtureTree tree;
    // A real file, so d is still on disk after its move fails; listing it in refuse makes the fake
    // trash fail for it.
    const QString kept = tree.write(QStringLiteral("d.zip"), "z");
    QList<FoundFile> files = kFiles;
    files[3] = file(kept, 1'000'000'000);
    h.refuse = {kept};
    h.scanTo(files);
    // c is 2 GB against the largest file a at 4 GB, which gives 0.5.
    EXPECT_DOUBLE_EQ(h.model.rowAt(2).sizeFraction, 0.5);
    // a (the largest), d and e (the last) are selected.
    for (int row : {0, 3, 4})
        h.model.toggleAt(row);
    ModelLog log(h.model);

    h.vm->deleteSelected();

    EXPECT_EQ(h.names(), (QStringList{"b.pdf", "c.mkv", "d.zip"}));
    EXPECT_EQ(h.selected(), (QList<bool>{false, false, true}));
    // e (row 4) leaves before a (row 0). Every remaining fraction then changes, because b at 3 GB
    // is now the largest: b is 1.0, c is 2/3 and d is 1/3. d becomes the last row.
    EXPECT_EQ(log.take(), "-4..4 -0..0 ~0..2:fraction ~2..2:last");
    EXPECT_DOUBLE_EQ(h.model.rowAt(0).sizeFraction, 1.0);
    EXPECT_TRUE(h.model.rowAt(2).isLast);
    EXPECT_FALSE(h.model.rowAt(1).isLast);
}

TEST(LargeFilesListModel, ANewScanEmptiesTheListAtItsStartAndFillsItAtItsEnd)
{
    ListHarness h;
    h.scanTo(kFiles);
    h.vm->selectAll();
    ModelLog log(h.model);
    h.scanTo({file("/h/Music/song.flac", 300'000'000)});
    // The old rows leave when the scan starts and the new row arrives when it ends.
    EXPECT_EQ(log.take(), "-0..4 +0..0");
    // The selection does not carry over to a new scan.
    EXPECT_EQ(h.selected(), QList<bool>{false});

    // A model given another view model shows that one's rows.
    ListHarness other;
    other.scanTo(kFiles);
    h.model.setViewModel(other.vm.get());
    // Swapping the view model removes the old rows and inserts the new model's rows.
    EXPECT_EQ(log.take(), "-0..0 +0..4");
    h.model.setViewModel(nullptr);
    // With no view model the list empties.
    EXPECT_EQ(log.take(), "-0..4");
}

TEST(LargeFilesListModel, RowsToggleAndRevealThroughTheViewModel)
{
    ListHarness h;
    h.scanTo(kFiles);
    // Rows 5 and -1 are out of range and are ignored, so only row 1's path reaches reveal.
    h.model.revealAt(1);
    h.model.revealAt(5);
    h.model.revealAt(-1);
    EXPECT_EQ(h.revealed, QStringList{QStringLiteral("/h/Documents/b.pdf")});
    h.model.toggleAt(4);
    // Toggling out-of-range row 9 changes nothing, so only row 4's file ends up selected.
    h.model.toggleAt(9);
    EXPECT_EQ(h.vm->selectedFiles(), QSet<QUuid>{h.vm->allFiles().at(4).id});
    // rowOf finds a row by its id string and gives -1 for an id it does not know.
    EXPECT_EQ(h.model.rowOf(h.vm->allFiles().at(3).idString()), 3);
    EXPECT_EQ(h.model.rowOf(QStringLiteral("nope")), -1);
    EXPECT_TRUE(h.model.rowAt(0).isValid);
    // Out-of-range rows come back as invalid rows instead of failing.
    EXPECT_FALSE(h.model.rowAt(5).isValid);
    EXPECT_FALSE(h.model.rowAt(-1).isValid);
}

TEST(LargeFilesTexts, EveryKeyHasItsWordsAndThePickerItsFiveSizes)
{
    Tidewisp::LargeFilesTexts texts;
    // The table holds exactly one entry per key.
    ASSERT_EQ(Tidewisp::LargeFilesTexts::table().size(), size_t(Tidewisp::LargeFilesTexts::KeyCount));
    for (bool arabic : {false, true}) {
        texts.setArabic(arabic);
        for (int key = 0; key < Tidewisp::LargeFilesTexts::KeyCount; ++key)
            EXPECT_EQ(texts.text(key), texts.text(key, false)) << key; // English in both languages
    }
    EXPECT_EQ(texts.idleMessage(),
              QStringLiteral("Scan your computer to discover large files\nthat are taking up valuable disk space"));
    EXPECT_EQ(texts.middleDot(), QString(QChar(0x00B7)));
    QStringList labels;
    QList<int> values;
    for (const PickerOption &option : texts.sizeOptions()) {
        labels.append(option.label);
        EXPECT_EQ(option.value.typeId(), QMetaType::Int) << "the picker compares with minimumSizeMB strictly";
        values.append(option.value.toInt());
    }
    // The labels are in MB except the last, and the values are in MB, so 1 GB is stored as 1000.
    EXPECT_EQ(labels, (QStringList{"50 MB", "100 MB", "250 MB", "500 MB", "1 GB"}));
    EXPECT_EQ(values, (QList<int>{50, 100, 250, 500, 1000}));
}
