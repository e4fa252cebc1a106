/*
 * Drives RamBoosterMemoryByAppModel through a fake-memory Harness. Each test queues scan results,
 * creates the view model, attaches the list model with setViewModel and lets the harness settle,
 * then reads rows through a small role helper. The first test checks the texts and figures each
 * row carries. The second checks folding through toggle, and that a second, shorter scan updates
 * rows in place and removes only the extra row.
 */
#include "Pages/RamBooster/RamBoosterMemoryByAppModel.h"

#include "RamFakeMemory.h"
#include "Pages/RamBooster/RamBoosterDisplay.h"

#include <QSignalSpy>

using namespace RamFakes;

namespace {

// Builds an app record and sets its process count from the given list, or to 1 when the list is
// empty, so a group without processes counts as a single-process row.
AppMemoryInfo group(const QString &name, quint64 rss, QList<RawProcessInfo> processes = {})
{
    AppMemoryInfo a = app(name, rss);
    a.processCount = processes.isEmpty() ? 1 : int(processes.size());
    a.processes = std::move(processes);
    return a;
}

// Only pid, name and rss are set; the other fields keep their defaults.
RawProcessInfo process(qint32 pid, const QString &name, quint64 rss)
{
    RawProcessInfo p;
    p.pid = pid;
    p.name = name;
    p.rss = rss;
    return p;
}

// Row indices outside the list produce an invalid index, and data() then returns an invalid
// QVariant.
QVariant role(const RamBoosterMemoryByAppModel &model, int row, RamBoosterMemoryByAppModel::Role r)
{
    return model.data(model.index(row), r);
}

} // namespace

// Each row carries its texts and figures: the bar against the largest
// group, the share and tone against physical memory.
TEST(RamBoosterMemoryByAppModel, RowsFromAScan)
{
    Harness h(false);
    h.memory.snapshots = {snapshot(1000 * 1024 * 1024, 500 * 1024 * 1024)};
    h.memory.queueScan({group(QStringLiteral("Browser"), 200ull << 20,
                              {process(7, QStringLiteral("browser"), 150ull << 20),
                               process(9, QStringLiteral("<b>helper</b>"), 50ull << 20)}),
                        group(QStringLiteral("Editor"), 100ull << 20)});
    h.create();
    RamBoosterMemoryByAppModel model;
    model.setViewModel(h.vm.get());
    // Before the first scan posts, the model is empty and the count text already reads "0 apps".
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.countText(), QStringLiteral("0 apps"));
    h.settle(1);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.countText(), QStringLiteral("2 apps"));
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::NameRole).toString(), QStringLiteral("Browser"));
    EXPECT_TRUE(role(model, 0, RamBoosterMemoryByAppModel::MultiProcessRole).toBool());
    EXPECT_FALSE(role(model, 1, RamBoosterMemoryByAppModel::MultiProcessRole).toBool());
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::ProcessCountTextRole).toString(), QStringLiteral("2 processes"));
    // The bar is measured against the largest group: 200/200 = 1.0 for Browser and 100/200 = 0.5
    // for Editor. Share is measured against the 1000 MiB total: 200/1000 = 20.0 %.
    EXPECT_DOUBLE_EQ(role(model, 0, RamBoosterMemoryByAppModel::BarFractionRole).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(role(model, 1, RamBoosterMemoryByAppModel::BarFractionRole).toDouble(), 0.5);
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::ShareTextRole).toString(), QStringLiteral("20.0%"));
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::BarToneRole).toInt(), int(RamBoosterDisplay::BarTone::Hot));
    // 100 MiB of 1000 MiB is exactly 10 %, which stays Warm, not Hot.
    EXPECT_EQ(role(model, 1, RamBoosterMemoryByAppModel::BarToneRole).toInt(), int(RamBoosterDisplay::BarTone::Warm)); // exactly 10 %
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::RssTextRole).toString(), QStringLiteral("200 MB"));
    EXPECT_FALSE(role(model, 0, RamBoosterMemoryByAppModel::IsLastRole).toBool());
    EXPECT_TRUE(role(model, 1, RamBoosterMemoryByAppModel::IsLastRole).toBool());
    const auto processes = role(model, 0, RamBoosterMemoryByAppModel::ProcessesRole).value<QList<RamBoosterProcessRow>>();
    ASSERT_EQ(processes.size(), 2);
    // Process names come through as given, with their markup unchanged.
    EXPECT_EQ(processes[1].name, QStringLiteral("<b>helper</b>"));
    EXPECT_EQ(processes[1].pidText, QStringLiteral("PID 9"));
    EXPECT_EQ(processes[1].rssText, QStringLiteral("50 MB"));
    // Row 5 is past the two rows, so the role reads as invalid.
    EXPECT_FALSE(role(model, 5, RamBoosterMemoryByAppModel::NameRole).isValid());
}

// Only multi-process rows unfold, one at a time; a new scan updates rows in
// place and removes only the surplus, never resetting the list.
TEST(RamBoosterMemoryByAppModel, UnfoldsOneAtATimeAndUpdatesInPlace)
{
    Harness h(false);
    // A and B both get two processes so either can unfold; C keeps one.
    const QList<RawProcessInfo> two = {process(1, QStringLiteral("a"), 10), process(2, QStringLiteral("b"), 5)};
    h.memory.queueScan({group(QStringLiteral("A"), 300, two), group(QStringLiteral("B"), 200, two),
                        group(QStringLiteral("C"), 100)});
    // The second scan has only two groups, so the refresh must drop row 2.
    h.memory.queueScan({group(QStringLiteral("A2"), 300, two), group(QStringLiteral("B2"), 200, two)});
    h.create();
    RamBoosterMemoryByAppModel model;
    model.setViewModel(h.vm.get());
    h.settle(1);
    ASSERT_EQ(model.rowCount(), 3);

    // toggle ignores single-process rows and rows outside the list, leaving the view model's
    // expanded id unset.
    model.toggle(2); // one process: nothing
    EXPECT_FALSE(h.vm->expandedAppID().has_value());
    model.toggle(0);
    EXPECT_TRUE(role(model, 0, RamBoosterMemoryByAppModel::ExpandedRole).toBool());
    // Unfolding another row folds the previous one, so at most one row is expanded.
    model.toggle(1);
    EXPECT_FALSE(role(model, 0, RamBoosterMemoryByAppModel::ExpandedRole).toBool());
    EXPECT_TRUE(role(model, 1, RamBoosterMemoryByAppModel::ExpandedRole).toBool());
    model.toggle(1);
    EXPECT_FALSE(role(model, 1, RamBoosterMemoryByAppModel::ExpandedRole).toBool());
    model.toggle(0);
    model.toggle(7); // outside the list: nothing
    EXPECT_TRUE(role(model, 0, RamBoosterMemoryByAppModel::ExpandedRole).toBool());

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    h.vm->refresh();
    h.settle(2);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // The rowsRemoved arguments are parent, first and last; first and last both equal to 2 mean
    // exactly the third row went.
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(removed[0][2].toInt(), 2);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(role(model, 0, RamBoosterMemoryByAppModel::NameRole).toString(), QStringLiteral("A2"));
    EXPECT_TRUE(role(model, 1, RamBoosterMemoryByAppModel::IsLastRole).toBool());
    // The new records carry new identities: the unfolded row shows folded.
    EXPECT_FALSE(role(model, 0, RamBoosterMemoryByAppModel::ExpandedRole).toBool());
}
