/*
 * Tests the apps page model on top of the uninstaller view model. Most tests use a Page fixture
 * that wires both to ListedService, an in-memory service that records removals, and to a manual
 * timer; the last test uses real fixture files instead. Each Page is built in a fixed order:
 * create the service, queue removal work instead of running it, attach the page to the view model,
 * then refresh and call drainWork before any test reads the list. The tests then drive search,
 * filter, sort, selection and removal. They check the filtered list, the list model's rows and
 * signals, the texts and sizes, and what reaches the service.
 */
#include "ManualFlowTimer.h"
#include "Platform/Dispatch.h"
#include "Platform/Format.h"
#include "RealAppsPage.h"
#include "UninstallerFixture.h"
#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Pages/Apps/AppsPageModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <mutex>

using namespace UninstallerTest;

namespace {

// An engine that lists the given applications (new records on every
// reading, sizes as given, measured as they are), finds the given leftovers
// and only records what it is asked to remove.
class ListedService : public AppUninstallerService
{
public:
    // One listed application. Its size is reported as-is both in the record and by totalAppSize,
    // and its leftovers are what findRelatedFilesDetailed returns for that exact name.
    struct App
    {
        QString name;
        qint64 size;
        QList<AppFileItem> leftovers = {};
    };

    explicit ListedService(QList<App> apps) : m_apps(std::move(apps)) {}

    // Builds new records on every call. The path and bundle identifier come from the name, so
    // "Notes" gives "/Applications/Notes.app" and "com.example.Notes".
    QList<InstalledApp> getInstalledApps() const override
    {
        // One mutex serialises every override, because the const methods append to the mutable
        // record lists.
        std::lock_guard lock(m_mutex);
        QList<InstalledApp> out;
        for (const App &app : m_apps)
            out.append(InstalledApp(app.name, "/Applications/" + app.name + ".app", app.size, std::nullopt,
                                    "com.example." + app.name));
        return out;
    }
    qint64 totalAppSize(const InstalledApp &app) const override { return app.size; }
    // Compares names exactly and case-sensitively, returning the first match's leftovers, so
    // "zoom" and "Zoom" are different apps. An unknown name yields an empty list.
    QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &app) const override
    {
        std::lock_guard lock(m_mutex);
        for (const App &a : m_apps) {
            if (a.name == app.name)
                return a.leftovers;
        }
        return {};
    }
    // Records only the name, ignores the file list and always reports success (no RemovalError).
    std::optional<RemovalError> uninstallApp(const InstalledApp &app, const QList<AppFileItem> &) const override
    {
        std::lock_guard lock(m_mutex);
        uninstalled.append(app.name);
        return std::nullopt;
    }
    // Records each name in the given order and returns the summed sizes. For example, gamma-cache
    // (30) and gamma-state (32) give 62.
    qint64 deleteFiles(const QList<AppFileItem> &items) const override
    {
        std::lock_guard lock(m_mutex);
        qint64 total = 0;
        for (const AppFileItem &item : items) {
            deleted.append(item.name);
            total += item.size;
        }
        return total;
    }

    // Mutable so that the const overrides can record into them. Tests read them after runRemovals.
    mutable QStringList uninstalled;
    mutable QStringList deleted;

private:
    mutable std::mutex m_mutex;
    QList<App> m_apps;
};

// A page over a view model over a ListedService, with a manual clock and
// removal requests held until the test runs them.
struct Page
{
    // The service is created before the view model that shares it. The page gets the timer's
    // shared ownership, while the fixture keeps only a raw pointer to drive it.
    explicit Page(QList<ListedService::App> apps)
        : service(std::make_shared<ListedService>(std::move(apps)))
    {
        AppUninstallerViewModel::Environment env;
        env.service = service;
        // Captures this, so a Page must stay where it was built. A moved Page would leave this
        // lambda appending to the old object's removals.
        env.runRemoval = [this](std::function<void()> work) { removals.append(std::move(work)); };
        viewModel = std::make_unique<AppUninstallerViewModel>(env);
        auto timer = std::make_shared<ManualFlowTimer>();
        // Stays valid as long as the page holds the shared timer.
        clock = timer.get();
        page = std::make_unique<AppsPageModel>(AppsPageModel::Environment{timer, {}});
        page->setViewModel(viewModel.get());
        viewModel->refreshApps();
        drainWork();
    }

    // Searches the view model's full list, not the filtered one, so apps hidden by a search can
    // still be selected by name. An unknown name gives a null QUuid.
    QUuid id(const QString &name) const
    {
        for (const InstalledApp &app : viewModel->apps()) {
            if (app.name == name)
                return app.id;
        }
        return {};
    }
    QStringList listed() const
    {
        QStringList names;
        for (const InstalledApp &app : page->filteredApps())
            names.append(app.name);
        return names;
    }
    // Reads the list model's rows, so tests can check that they match listed() in content and
    // order.
    QStringList rows() const
    {
        QStringList names;
        for (const AppsListModel::Row &row : page->appsModel()->rows())
            names.append(row.app.name);
        return names;
    }
    // std::exchange empties the queue before the work runs. Any removal queued by that work lands
    // in the fresh list and does not run in this pass.
    void runRemovals()
    {
        const auto pending = std::exchange(removals, {});
        for (const auto &work : pending)
            work();
        drainWork();
    }

    std::shared_ptr<ListedService> service;
    QList<std::function<void()>> removals;
    std::unique_ptr<AppUninstallerViewModel> viewModel;
    ManualFlowTimer *clock = nullptr;
    std::unique_ptr<AppsPageModel> page;
};

// Builds a Cache-type leftover under a fixed home cache path, rated Safe unless told otherwise.
AppFileItem leftover(const QString &name, qint64 size, SafetyLevel level = SafetyLevel::Safe)
{
    return AppFileItem(name, "/home/user/.cache/" + name, size, AppFileType::Cache, level);
}

// Discovery order; "zoom" before "Zoom", three of 200 bytes, the two either
// side of the Large threshold.
const QList<ListedService::App> kApps = {
    {"Calendar", 300}, {"iCal", 500'000'001}, {"Notes", 500'000'000}, {"zoom", 200},
    {"Zoom", 200},     {"Big Editor", 900'000'000}, {"Atlas", 200},
};

} // namespace

// Each case sets the search and filter, then toggles size order if asked. Choosing a filter ends
// size order (the chips test shows this), so one toggle always turns it on. Worked examples: "cal"
// lists Calendar (300) and iCal (500,000,001), so maxSize is 500,000,001; Notes at exactly
// 500,000,000 is not Large; an empty list reports a largest size of 1. Name order ignores case
// ("iCal" falls between "Calendar" and "Notes") but keeps discovery order for "zoom" and "Zoom".
TEST(AppsPage, ListedAppsFollowSearchFilterAndSortStably)
{
    struct Case
    {
        const char *what;
        QString search;
        bool large;
        bool bySize;
        QStringList expected;
        qint64 maxSize;
    };
    const QList<Case> cases = {
        {"everything, by name; names equal but for case keep their order", "", false, false,
         {"Atlas", "Big Editor", "Calendar", "iCal", "Notes", "zoom", "Zoom"}, 900'000'000},
        {"substring anywhere, any case", "cal", false, false, {"Calendar", "iCal"}, 500'000'001},
        {"a space as typed", " ", false, false, {"Big Editor"}, 900'000'000},
        {"no match: empty, largest 1", "xyz", false, false, {}, 1},
        {"large: strictly more than 500,000,000", "", true, false, {"Big Editor", "iCal"}, 900'000'000},
        {"large by size", "", true, true, {"Big Editor", "iCal"}, 900'000'000},
        {"by size; equal sizes in the view model's order", "", false, true,
         {"Big Editor", "iCal", "Notes", "Calendar", "zoom", "Zoom", "Atlas"}, 900'000'000},
        {"search and size", "o", false, true, {"Big Editor", "Notes", "zoom", "Zoom"}, 900'000'000},
    };
    Page p(kApps);
    // All cases run in sequence on one Page, so the cases must not depend on one another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        p.page->setSearchText(c.search);
        p.page->chooseFilter(c.large ? AppsPageModel::Large : AppsPageModel::All);
        if (c.bySize)
            p.page->toggleSortBySize();
        EXPECT_EQ(p.listed(), c.expected);
        EXPECT_EQ(p.rows(), c.expected); // the list model shows the same, in the same order
        EXPECT_EQ(p.page->maxSize(), c.maxSize);
    }
}

// A name stored decomposed (as some file systems hand names back) and a search
// typed composed, or the other way round, are the same text.
TEST(AppsPage, SearchIgnoresTheCanonicalFormOfAccents)
{
    const QString composed = QString::fromUtf8("Caf\u00e9");     // é as one code point
    const QString decomposed = QString::fromUtf8("Cafe\u0301"); // e + combining acute
    const QString noir = QString::fromUtf8("Cafe\u0301 Noir");
    const QString bleu = QString::fromUtf8("Un Caf\u00e9");
    Page p({{"Cafe\u0301 Noir", 200}, {"Un Caf\u00e9", 100}, {"Cafeteria", 300}, {"Notes", 400}});
    struct Case
    {
        QString search;
        QStringList expected;
    };
    const QList<Case> cases = {
        {composed, {noir, bleu}},
        {decomposed, {noir, bleu}},
        {composed.toUpper(), {noir, bleu}},
        {QStringLiteral("cafe"), {QStringLiteral("Cafeteria")}}, // an accent is not dropped
        {QString::fromUtf8("\u00e9 n"), {noir}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        p.page->setSearchText(c.search);
        EXPECT_EQ(p.listed(), c.expected);
    }
}

// The steps are cumulative on one page. While sorting by size, neither chip is active and the
// symbol is "arrow.down", yet the Large filter still limits the list; toggling size order back
// restores the Large chip.
TEST(AppsPage, ChipsShowTheFilterOnlyWhileNotSortingBySize)
{
    Page p(kApps);
    AppsPageModel &page = *p.page;
    struct Step
    {
        const char *what;
        std::function<void()> click;
        bool all, large, sort;
        const char *symbol;
        QStringList listed;
    };
    const QList<Step> steps = {
        {"start", [] {}, true, false, false, "arrow.up", {"Atlas", "Big Editor", "Calendar", "iCal", "Notes", "zoom", "Zoom"}},
        {"Large", [&] { page.chooseFilter(AppsPageModel::Large); }, false, true, false, "arrow.up", {"Big Editor", "iCal"}},
        {"Sort by Size: the filter still applies", [&] { page.toggleSortBySize(); }, false, false, true, "arrow.down", {"Big Editor", "iCal"}},
        {"Sort by Size again", [&] { page.toggleSortBySize(); }, false, true, false, "arrow.up", {"Big Editor", "iCal"}},
        {"Sort, then All ends size order", [&] { page.toggleSortBySize(); page.chooseFilter(AppsPageModel::All); },
         true, false, false, "arrow.up", {"Atlas", "Big Editor", "Calendar", "iCal", "Notes", "zoom", "Zoom"}},
    };
    // Each step runs its click and then checks all of the state, so an empty click checks the
    // starting state.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.click();
        EXPECT_EQ(page.allChipActive(), s.all);
        EXPECT_EQ(page.largeChipActive(), s.large);
        EXPECT_EQ(page.sortBySize(), s.sort);
        EXPECT_EQ(page.sortSymbol(), QString::fromLatin1(s.symbol));
        EXPECT_EQ(p.listed(), s.listed);
    }
}

// Gamma's three leftovers (100,000, 200,000 and 400,000 bytes) are loaded before any selection is
// made.
TEST(AppsPage, CountAndSizeTextsForNoneOneAndMany)
{
    Page p({{"Alpha", 1'000'000}, {"Beta", 2'000'000}, {"Gamma", 4'000'000}});
    AppsPageModel &page = *p.page;
    const QList<AppFileItem> files = {leftover("a", 100'000), leftover("b", 200'000), leftover("c", 400'000)};
    page.setAppFiles(p.id("Gamma"), files);

    struct Case
    {
        QStringList apps;
        int files;
        const char *appText;
        const char *fileText;
        qint64 total;
    };
    // Totals add app sizes and selected file sizes. For example, Alpha and Beta plus file a give
    // 1,000,000 + 2,000,000 + 100,000 = 3,100,000. A count of zero gives empty text.
    const QList<Case> cases = {
        {{}, 0, "", "", 0},
        {{"Alpha"}, 0, "1 app", "", 1'000'000},
        {{}, 1, "", "1 file", 100'000},
        {{"Alpha", "Beta"}, 1, "2 apps", "1 file", 3'100'000},
        {{"Alpha", "Beta", "Gamma"}, 3, "3 apps", "3 files", 7'700'000}, // Gamma's own files still count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.appText + std::string(" / ") + c.fileText);
        // Clearing at the start of every case keeps the cases independent, unlike the cumulative
        // search cases.
        page.clearSelection();
        for (const QString &name : c.apps)
            page.toggleApp(p.id(name));
        for (int i = 0; i < c.files; ++i)
            page.setFileSelected(files[i].id, true);
        EXPECT_EQ(page.hasSelection(), !c.apps.isEmpty() || c.files > 0);
        EXPECT_EQ(page.appCountText(), QString::fromUtf8(c.appText));
        EXPECT_EQ(page.fileCountText(), QString::fromUtf8(c.fileText));
        EXPECT_EQ(page.totalSelectedSize(), c.total);
        EXPECT_EQ(page.selectedSizeText(), Format::byteCount(c.total, Format::ByteStyle::File));
    }
}

// The search "cal" hides Notes. The count and "2 apps" still include it, but selectedApps and the
// total cover only the listed Calendar (1,000). Clearing the search brings the total back to
// 6,000, and row 1 (Notes, after Calendar) shows it as still selected.
TEST(AppsPage, HiddenSelectionCountsByIdButNotBySizeAndComesBack)
{
    Page p({{"Calendar", 1'000}, {"Notes", 5'000}});
    AppsPageModel &page = *p.page;
    page.toggleApp(p.id("Calendar"));
    page.toggleApp(p.id("Notes"));
    page.setSearchText("cal");
    EXPECT_EQ(page.selectedAppCount(), 2);
    EXPECT_EQ(page.appCountText(), QStringLiteral("2 apps"));
    ASSERT_EQ(page.selectedApps().size(), 1);
    EXPECT_EQ(page.totalSelectedSize(), 1'000);
    page.setSearchText({});
    EXPECT_EQ(page.totalSelectedSize(), 6'000);
    EXPECT_TRUE(page.appsModel()->rows().at(1).selected);
}

// The request holds the listed selected apps and, per loaded app neither
// selected nor gone, its selected files; a second click sends nothing; the
// selection goes 0.5 s after the click, whatever the removal does.
TEST(AppsPage, RemovalSendsTheListedSelectionAndClearsItHalfASecondLater)
{
    Page p({{"Alpha", 1'000}, {"Beta", 2'000}, {"Gamma", 3'000}, {"Delta", 4'000}});
    AppsPageModel &page = *p.page;
    const QList<AppFileItem> alphaFiles = {leftover("alpha-cache", 10)};
    const QList<AppFileItem> gammaFiles = {leftover("gamma-cache", 30), leftover("gamma-log", 31), leftover("gamma-state", 32)};
    const QList<AppFileItem> goneFiles = {leftover("gone-cache", 40)};
    // Loading files under this random id, which no listed app has, sets up files for an app the
    // view model no longer lists.
    const QUuid gone = QUuid::createUuid(); // an app the view model no longer lists
    page.setAppFiles(p.id("Alpha"), alphaFiles);
    page.setAppFiles(p.id("Gamma"), gammaFiles);
    page.setAppFiles(gone, goneFiles);
    page.toggleApp(p.id("Alpha"));
    page.toggleApp(p.id("Delta"));
    page.setFileSelected(alphaFiles[0].id, true);
    page.setFileSelected(gammaFiles[0].id, true);
    page.setFileSelected(gammaFiles[2].id, true);
    page.setFileSelected(goneFiles[0].id, true);
    page.setSearchText("a"); // Alpha, Gamma, Delta, Beta all contain "a"
    // Delta stays selected but hidden, so it is not sent. Gamma is unselected and also hidden, yet
    // its selected files are still sent.
    page.setSearchText("lph"); // only Alpha listed: Delta is selected but hidden

    page.performRemoval();
    // The view model is already removing, so this click queues nothing more.
    page.performRemoval(); // the second click while removing
    ASSERT_EQ(p.removals.size(), 1);
    EXPECT_TRUE(p.viewModel->isRemoving());
    ASSERT_EQ(page.appsModel()->rows().size(), 1);
    EXPECT_TRUE(page.appsModel()->rows().at(0).targeted);

    // One millisecond short of the delay, both apps and all four files are still selected; the
    // last millisecond clears them.
    p.clock->advance(AppsPageModel::cleanupDelayMs - 1);
    EXPECT_EQ(page.selectedAppCount(), 2);
    EXPECT_EQ(page.selectedFileCount(), 4);
    p.clock->advance(1);
    EXPECT_FALSE(page.hasSelection());
    EXPECT_FALSE(page.appsModel()->rows().at(0).targeted);
    // Still removing: the old list stands, so only the gone app's files are forgotten.
    EXPECT_TRUE(page.appFiles().contains(p.id("Alpha")));
    EXPECT_TRUE(page.appFiles().contains(p.id("Gamma")));
    EXPECT_FALSE(page.appFiles().contains(gone));

    // Only listed, selected Alpha is uninstalled. Its own selected file is not deleted separately,
    // gamma-log was never selected and the gone app's file was dropped, which leaves two names in
    // Gamma's file order.
    p.runRemovals();
    EXPECT_EQ(p.service->uninstalled, QStringList{"Alpha"});
    EXPECT_EQ(p.service->deleted, QStringList({"gamma-cache", "gamma-state"}));
    EXPECT_FALSE(p.viewModel->isRemoving());
}

// A loose match (a shared folder's entry that may be another program's) is
// the user's to choose: never chosen on loading nor by "Select All Safe",
// chosen by hand like any other, and sent beside its application's whole
// removal, which would otherwise leave it.
TEST(AppsPage, LooseMatchesAreChosenOnlyByHand)
{
    // The loose item is flagged by hand, the own log is Safe and prefs is rated Caution. Only the
    // own log gets chosen automatically.
    AppFileItem loose = leftover("keyrings", 50);
    loose.looseMatch = true;
    const AppFileItem own = leftover("R.log", 40);
    const AppFileItem prefs = leftover("R", 30, SafetyLevel::Caution);
    Page p({{"R", 1'000, {loose, own, prefs}}, {"Other", 2'000}});
    AppsPageModel &page = *p.page;
    const QUuid r = p.id("R");
    const QString rId = r.toString(QUuid::WithoutBraces);
    // Expanding loads R's leftovers from the service, and drainWork is called before the selection
    // is read.
    page.toggleExpanded(r);
    drainWork();
    EXPECT_EQ(page.selectedFileIDs(), QSet<QUuid>{own.id});
    page.deselectAll(rId);
    page.selectAllSafe(rId);
    EXPECT_EQ(page.selectedFileIDs(), QSet<QUuid>{own.id});

    const auto row = std::find_if(page.appsModel()->rows().cbegin(), page.appsModel()->rows().cend(),
                                  [&](const AppsListModel::Row &row) { return row.app.id == r; });
    ASSERT_NE(row, page.appsModel()->rows().cend());
    ASSERT_EQ(row->files.size(), 3);
    QList<bool> marks;
    for (const AppsLeftoverRow &file : row->files)
        marks.append(file.isLooseMatch);
    // The rows show the loose flag per leftover, in the order the service returned them.
    EXPECT_EQ(marks, (QList<bool>{true, false, false}));

    page.toggleFile(loose.idString());
    page.toggleFile(prefs.idString());
    EXPECT_EQ(page.selectedFileIDs(), (QSet<QUuid>{loose.id, own.id, prefs.id}));
    // Selecting R whole means the own log and prefs are not sent as files, while the loose match
    // is still sent and deleted beside the uninstall.
    page.toggleApp(r);
    page.performRemoval();
    p.runRemovals();
    EXPECT_EQ(p.service->uninstalled, QStringList{"R"});
    EXPECT_EQ(p.service->deleted, QStringList{"keyrings"});

    // An application selected but hidden by the search sends nothing at all.
    Page hidden({{"R", 1'000, {loose}}, {"Other", 2'000}});
    hidden.page->setAppFiles(hidden.id("R"), {loose});
    hidden.page->setFileSelected(loose.id, true);
    hidden.page->toggleApp(hidden.id("R"));
    hidden.page->setSearchText("Other");
    hidden.page->performRemoval();
    hidden.runRemovals();
    EXPECT_TRUE(hidden.service->uninstalled.isEmpty());
    EXPECT_TRUE(hidden.service->deleted.isEmpty());
}

// Even with every selected app hidden, one request is queued and the selection still clears after
// the delay. Running that request reaches the service with nothing.
TEST(AppsPage, EverySelectedAppHiddenSendsAnEmptyRequestAndStillClears)
{
    Page p({{"Alpha", 1'000}, {"Beta", 2'000}});
    p.page->toggleApp(p.id("Alpha"));
    p.page->setSearchText("Beta");
    p.page->performRemoval();
    ASSERT_EQ(p.removals.size(), 1);
    p.clock->advance(AppsPageModel::cleanupDelayMs);
    EXPECT_FALSE(p.page->hasSelection());
    p.runRemovals();
    EXPECT_TRUE(p.service->uninstalled.isEmpty());
    EXPECT_TRUE(p.service->deleted.isEmpty());
}

// After size order, "cal" keeps iCal and Calendar. The five rows that leave sit at positions 0, 2
// and 4 to 6 of the size order, which makes three runs and so three rowsRemoved signals. Clearing
// the search inserts them back, and no model reset happens.
TEST(AppsPage, ListModelMovesRowsInPlaceOfAReset)
{
    Page p(kApps);
    AppsListModel *list = p.page->appsModel();
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QSignalSpy moves(list, &QAbstractItemModel::rowsMoved);
    QSignalSpy removes(list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserts(list, &QAbstractItemModel::rowsInserted);
    p.page->toggleSortBySize();
    p.page->setSearchText("cal");
    p.page->setSearchText({});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(moves.count(), 0);
    EXPECT_EQ(removes.count(), 3); // the five rows that left, one signal per run of neighbours
    EXPECT_GE(inserts.count(), 1);
    EXPECT_EQ(p.rows(), p.listed());
}

// The whole way down to the file system: fixture bundles and leftovers, the
// real Trash of a fixture home that lies outside the allow-list's temporary
// folder, and a pkexec that only records (and is never asked).
TEST(AppsPage, EndToEndRemovalMovesBundlesAndChosenLeftoversToTheTrash)
{
    Machine m;
    m.file("Applications/Notewise.app/Contents/MacOS/Notewise", 4000);
    m.tree.write("Applications/Notewise.app/Contents/Info.plist", infoList("com.example.notewise", false));
    m.file("Applications/Sketchpad.app/Contents/MacOS/Sketchpad", 3000);
    m.tree.write("Applications/Sketchpad.app/Contents/Info.plist", infoList("com.example.sketchpad", true));
    m.file("home/.cache/com.example.notewise/blob", 500);                        // safe
    m.file("home/.config/com.example.notewise.plist", 60);                       // caution
    m.file("home/Library/Group Containers/TEAM.com.example.notewise/db", 70);    // unsafe: kept
    m.file("home/.cache/com.example.sketchpad/c", 800);
    m.file("home/Library/Logs/com.example.sketchpad.log", 90);

    // Each remove() is followed at once by checks on the file system and the page, so it returns
    // only when the removal has finished.
    RealAppsPage real(m);
    AppsPageModel &page = *real.page;
    const auto &viewModel = *real.viewModel;
    ASSERT_EQ(page.filteredApps().size(), 2);

    // Uses the freedesktop Trash layout under the fixture home; moved items appear by name under
    // files/.
    const QString trash = m.home() + "/.local/share/Trash/files/";

    // A whole app: its bundle and every leftover not rated unsafe, found anew.
    page.toggleApp(real.id("Notewise"));
    real.remove();
    EXPECT_FALSE(QFileInfo::exists(m.root() + "/Applications/Notewise.app"));
    EXPECT_TRUE(QFileInfo::exists(trash + "Notewise.app/Contents/MacOS/Notewise"));
    EXPECT_TRUE(QFileInfo::exists(trash + "com.example.notewise/blob"));
    EXPECT_TRUE(QFileInfo::exists(trash + "com.example.notewise.plist"));
    EXPECT_TRUE(QFileInfo::exists(m.home() + "/Library/Group Containers/TEAM.com.example.notewise/db"));
    ASSERT_EQ(page.filteredApps().size(), 1);
    EXPECT_EQ(page.filteredApps().at(0).name, QStringLiteral("Sketchpad"));
    EXPECT_EQ(page.appsModel()->rowCount(), 1);
    EXPECT_FALSE(viewModel.hasErrorMessage());

    // Chosen leftovers of another app: only those.
    const InstalledApp sketchpad = page.filteredApps().at(0);
    // Asks the service directly so that the page and the test share the same file ids; only the
    // log is chosen.
    const QList<AppFileItem> files = real.service->findRelatedFilesDetailed(sketchpad);
    ASSERT_EQ(files.size(), 2);
    page.setAppFiles(sketchpad.id, files);
    const auto log = std::find_if(files.cbegin(), files.cend(), [](const AppFileItem &f) { return f.name.endsWith(".log"); });
    ASSERT_NE(log, files.cend());
    page.setFileSelected(log->id, true);
    EXPECT_EQ(page.fileCountText(), QStringLiteral("1 file"));
    real.remove();
    // Only the chosen log moved. The cache and the bundle remain, so Sketchpad is still listed.
    EXPECT_TRUE(QFileInfo::exists(trash + "com.example.sketchpad.log"));
    EXPECT_TRUE(QFileInfo::exists(m.home() + "/.cache/com.example.sketchpad/c"));
    EXPECT_TRUE(QFileInfo::exists(m.root() + "/Applications/Sketchpad.app"));
    ASSERT_EQ(page.filteredApps().size(), 1);
    EXPECT_FALSE(page.hasSelection());
    EXPECT_TRUE(page.appFiles().isEmpty()); // Sketchpad's record was replaced by a new reading
    // Neither removal invoked the recorded pkexec.
    EXPECT_TRUE(real.pkexecCalls.isEmpty());
}
