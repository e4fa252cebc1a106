/*
 * Tests the settings page's view model against a sandboxed config folder and usage file. Each test
 * builds an AppState whose usage store runs on a fixed clock in UTC, then builds pages over it
 * through an Environment whose login-item, URL and update hooks only record their calls and answer
 * from fixture fields. Values are read back after setters, after rebuilding the page on the same
 * state, and after building a fresh state over the same files, so persistence is checked at both
 * levels. The SettingsLoginItem fixture swaps the login-item hooks for the real autostart writer,
 * pointed at the sandbox through XDG_CONFIG_HOME, and covers a write that fails, a FIFO in the
 * entry's place, and a bundle outside the install location.
 */
#include "AppState.h"
#include "Platform/Bundle.h"
#include "Platform/Defaults.h"
#include "Platform/Log.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "TestSupport.h"
#include "Pages/Settings/SettingsViewModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

// A fixed instant given to the usage store as its clock, so what the store records and saves does
// not depend on when the tests run; it is in UTC to match the store's time zone set below.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

// A sandboxed machine for the page: the user defaults in a fixture config
// folder, the usage file beside it, and a state object that reads nothing else.
class SettingsFixture : public ::testing::Test
{
protected:
    QString configFolder() const { return tree.filePath(QStringLiteral("config")); }
    // This is the folder makeState's store factory creates, so savedUsage reads exactly the file
    // the store writes.
    QString usageFile() const { return tree.filePath(QStringLiteral("data/Tidewisp/network_usage.json")); }

    // Each call builds an independent AppState over the same fixture files, so calling it again in
    // one test stands in for a restart of the program. The store factory is a lambda, so the data
    // folder is created only when the state asks for its store.
    std::unique_ptr<AppState> makeState()
    {
        AppState::Services s;
        s.defaults = &defaults;
        s.refreshIntervalMs = 3600 * 1000;
        s.makeUsageStore = [this] {
            NetworkUsageStore::Options options;
            // mkdir gives back the folder's path, which is the folder usageFile points into.
            options.folder = tree.mkdir(QStringLiteral("data/Tidewisp"));
            options.clock = [] { return kNow; };
            options.timeZone = QTimeZone::utc();
            return std::make_unique<NetworkUsageStore>(options);
        };
        return std::make_unique<AppState>(s);
    }

    // The hooks capture this and read or append to fixture fields, so a test can change
    // loginItemOn or loginAnswer between calls and inspect loginCalls, opened and updateChecks
    // afterwards; the fixture must outlive every page built from it.
    SettingsViewModel::Environment environment()
    {
        SettingsViewModel::Environment env;
        env.defaults = &defaults;
        env.isLoginItemEnabled = [this] { return loginItemOn; };
        env.setLoginItemEnabled = [this](bool on) {
            loginCalls.append(on);
            return loginAnswer;
        };
        env.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        env.checkForUpdates = [this] { ++updateChecks; };
        // A fixed version and build make the expected text "Version 1.2.0 (45)" in the About
        // tests.
        env.version = [] { return QStringLiteral("1.2.0"); };
        env.buildNumber = [] { return QStringLiteral("45"); };
        return env;
    }

    // A null state is allowed: the About and login-item tests build pages with no AppState at all.
    std::unique_ptr<SettingsViewModel> makePage(AppState *on)
    {
        auto page = std::make_unique<SettingsViewModel>(environment());
        page->setState(on);
        return page;
    }

    // Reads the file on disk rather than the store's memory, so tests see what was actually saved;
    // a missing or unreadable file gives an empty object, which makes contains() false instead of
    // failing the read.
    QJsonObject savedUsage() const
    {
        QFile file(usageFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    TestSupport::FixtureTree tree;
    // The defaults file lies inside the config folder, the same folder the login-item fixture
    // points XDG_CONFIG_HOME at.
    Defaults defaults{tree.filePath(QStringLiteral("config/com.quenthalory.tidewisp.conf"))};
    bool loginItemOn = false;
    // Done is the answer of a change that worked; tests switch it to Failed or Skipped to see how
    // the page reacts.
    AppDelegate::LoginItemChange loginAnswer = AppDelegate::LoginItemChange::Done;
    QList<bool> loginCalls;
    QList<QUrl> opened;
    int updateChecks = 0;
};

// The page is built twice, with the login item reported off and then on, to show launchAtLogin
// follows the hook when nothing is stored; afterwards no key may have been written by reading
// alone, and the setter hook must never have been called.
TEST_F(SettingsFixture, EveryKeyHasItsDefaultAndReadingWritesNothing)
{
    const auto state = makeState();
    for (const bool loginItem : {false, true}) {
        SCOPED_TRACE(loginItem);
        loginItemOn = loginItem;
        const auto page = makePage(state.get());
        EXPECT_EQ(page->launchAtLogin(), loginItem); // the login item's state when the page is built
        EXPECT_TRUE(page->showMenuBar());
        EXPECT_FALSE(page->autoCleanEnabled());
        // Hidden because auto-clean is off by default.
        EXPECT_FALSE(page->property("frequencyRowShown").toBool());
        EXPECT_EQ(page->cleanFrequency(), QStringLiteral("Weekly"));
        EXPECT_TRUE(page->confirmBeforeDelete());
        EXPECT_TRUE(page->keepBackup30Days());
        EXPECT_TRUE(page->trackDataUsage());
        EXPECT_EQ(page->language(), AppState::English);
        // 0.0 stands for no cap, which the store holds as an empty optional.
        EXPECT_EQ(page->dataCapGB(), 0.0);
    }
    for (const char *key : {"launchAtLogin", "showMenuBar", "autoCleanEnabled", "cleanFrequency", "confirmBeforeDelete",
                            "keepBackup30Days", "trackDataUsage", "appLanguage"})
        EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(loginCalls.isEmpty());
}

TEST_F(SettingsFixture, ValuesSurviveARestartOfThePageAndOfTheProgram)
{
    {
        const auto state = makeState();
        const auto page = makePage(state.get());
        page->setLaunchAtLogin(true);
        page->setShowMenuBar(false);
        page->setAutoCleanEnabled(true);
        page->setCleanFrequency(QStringLiteral("Monthly"));
        page->setConfirmBeforeDelete(false);
        page->setKeepBackup30Days(false);
        page->setTrackDataUsage(false);
        page->setLanguage(AppState::Arabic);
        page->chooseDataCap(100);
        // Usage saves can be deferred, so this waits for them before the page is rebuilt and
        // before a second state reads the file.
        state->usageStore()->waitForSaves();

        // The page built again on the same state.
        loginItemOn = false;
        const auto again = makePage(state.get());
        EXPECT_TRUE(again->launchAtLogin());
        EXPECT_FALSE(again->showMenuBar());
        EXPECT_TRUE(again->autoCleanEnabled());
        EXPECT_EQ(again->cleanFrequency(), QStringLiteral("Monthly"));
        EXPECT_FALSE(again->confirmBeforeDelete());
        EXPECT_FALSE(again->keepBackup30Days());
        EXPECT_FALSE(again->trackDataUsage());
        EXPECT_EQ(again->language(), AppState::Arabic);
        EXPECT_EQ(again->dataCapGB(), 100.0);
    }
    // A new process: a new state reads the same config folder and usage file.
    const auto state = makeState();
    const auto page = makePage(state.get());
    EXPECT_TRUE(page->launchAtLogin());
    EXPECT_EQ(page->cleanFrequency(), QStringLiteral("Monthly"));
    EXPECT_FALSE(page->trackDataUsage());
    EXPECT_EQ(page->language(), AppState::Arabic);
    EXPECT_EQ(page->dataCapGB(), 100.0);
}

// A cap choice must not wait for the store's save throttle: even right after a save, the chosen
// cap and the cleared notice level are in the file once waitForSaves returns.
TEST_F(SettingsFixture, ACapChoiceIsWrittenAtOnceAndResetsTheNotices)
{
    const auto state = makeState();
    NetworkUsageStore *store = state->usageStore();
    // The test depends on this store writing the usage file, so it stops here if the store is not
    // a recorder.
    ASSERT_TRUE(store->isRecorder());
    // A save just now: an ordinary save would now wait 10 s.
    UsageData data = store->data();
    // A non-zero notice level that choosing a cap must reset to 0.
    data.lastNotifiedPercent = 80;
    store->setData(data);
    store->saveIfNeeded(false);
    store->waitForSaves();
    // The file exists but holds no cap yet, so the later reads show the page's choice and not an
    // older value.
    ASSERT_FALSE(savedUsage().contains(QStringLiteral("dataCapGB")));

    const auto page = makePage(state.get());
    QSignalSpy capChanged(page.get(), &SettingsViewModel::dataCapChanged);
    page->chooseDataCap(50);
    EXPECT_EQ(store->data().dataCapGB, 50.0);
    EXPECT_EQ(store->data().lastNotifiedPercent, 0.0);
    store->waitForSaves();
    EXPECT_EQ(savedUsage().value(QStringLiteral("dataCapGB")).toDouble(), 50.0);
    EXPECT_EQ(savedUsage().value(QStringLiteral("lastNotifiedPercent")).toDouble(), 0.0);
    // dataCapChanged may arrive after chooseDataCap returns, so the spy is polled instead of
    // checked at once.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !capChanged.isEmpty(); }));
    EXPECT_EQ(page->dataCapGB(), 50.0);

    page->chooseDataCap(0); // "Off"
    store->waitForSaves();
    // Choosing 0 empties the optional in the store and drops the key from the file, while the page
    // still reports 0.0.
    EXPECT_FALSE(store->data().dataCapGB.has_value());
    EXPECT_FALSE(savedUsage().contains(QStringLiteral("dataCapGB")));
    EXPECT_EQ(page->dataCapGB(), 0.0);

    // The seven choices, in order; a cap from the file outside them stays in force.
    QStringList labels;
    for (const PickerOption &option : page->capOptions())
        labels << option.label;
    EXPECT_EQ(labels, (QStringList{"Off", "10 GB", "20 GB", "50 GB", "100 GB", "250 GB", "500 GB"}));
    // A cap of 75 set straight in the store matches none of the options, yet the page reports it
    // unchanged rather than snapping to a listed value.
    data = store->data();
    data.dataCapGB = 75;
    store->setData(data);
    EXPECT_EQ(page->dataCapGB(), 75.0);
}

TEST_F(SettingsFixture, TheLanguageSwitchWritesAppLanguageAndRelabelsTheChoices)
{
    const auto state = makeState();
    const auto page = makePage(state.get());
    QSignalSpy languageChanged(page.get(), &SettingsViewModel::languageChanged);
    auto labels = [](const QList<PickerOption> &options) {
        QStringList out;
        for (const PickerOption &option : options)
            out << option.label;
        return out;
    };
    EXPECT_EQ(labels(page->frequencyOptions()), (QStringList{"Daily", "Weekly", "Monthly"}));

    page->setLanguage(AppState::Arabic);
    // The setter stores the two-letter code, not the enum's number.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar"));
    EXPECT_TRUE(state->isArabic());
    EXPECT_EQ(languageChanged.size(), 1);
    // Option labels are rebuilt in the new language at once, with no new page.
    EXPECT_EQ(labels(page->frequencyOptions()), (QStringList{"يوميًا", "أسبوعيًا", "شهريًا"}));
    EXPECT_EQ(labels(page->languageOptions()), (QStringList{"English", "العربية"}));
    EXPECT_EQ(page->versionText(), QStringLiteral("Version 1.2.0 (45)")); // English in both

    page->setLanguage(AppState::English);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appLanguage")), QStringLiteral("en"));
    // An unknown value leaves the stored code and the options as they were.
    page->setLanguage(7); // no such language
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appLanguage")), QStringLiteral("en"));
    // Each language name stays in its own script whatever the interface language.
    EXPECT_EQ(labels(page->languageOptions()), (QStringList{"English", "العربية"}));
}

TEST_F(SettingsFixture, TheFrequencyRowFollowsAutoCleanAndKeepsItsChoice)
{
    const auto state = makeState();
    const auto page = makePage(state.get());
    QSignalSpy rowChanged(page.get(), &SettingsViewModel::autoCleanEnabledChanged);
    page->setAutoCleanEnabled(true);
    EXPECT_TRUE(page->property("frequencyRowShown").toBool());
    EXPECT_EQ(page->cleanFrequency(), QStringLiteral("Weekly"));
    page->setCleanFrequency(QStringLiteral("Monthly"));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("cleanFrequency")), QStringLiteral("Monthly"));
    page->setAutoCleanEnabled(false);
    EXPECT_FALSE(page->property("frequencyRowShown").toBool());
    page->setAutoCleanEnabled(true);
    EXPECT_EQ(page->cleanFrequency(), QStringLiteral("Monthly"));
    // Three real changes, on, off and on again, give three signals; setCleanFrequency emits none
    // on this signal, and turning auto-clean off keeps the stored frequency.
    EXPECT_EQ(rowChanged.size(), 3);
}

TEST_F(SettingsFixture, AboutOpensTheLinkAndStartsTheUpdateCheck)
{
    // The About actions need no state, so the page is built over null.
    const auto page = makePage(nullptr);
    EXPECT_EQ(page->versionText(), QStringLiteral("Version 1.2.0 (45)"));
    EXPECT_EQ(page->linkText(), QStringLiteral("quenthalory.com"));
    page->openLink();
    ASSERT_EQ(opened.size(), 1);
    // The shown text is the bare host, while the opened URL adds the https scheme.
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://quenthalory.com")));
    page->checkForUpdates();
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(SettingsFixture, AFailedLoginItemChangePutsTheSwitchBackAndASkipDoesNot)
{
    const auto page = makePage(nullptr);
    QSignalSpy changed(page.get(), &SettingsViewModel::launchAtLoginChanged);

    loginAnswer = AppDelegate::LoginItemChange::Failed;
    page->setLaunchAtLogin(true);
    EXPECT_EQ(loginCalls, QList<bool>{true});
    EXPECT_FALSE(page->launchAtLogin());
    // A failed change is not stored, so a rebuilt page would also show off.
    EXPECT_EQ(defaults.boolValue(QStringLiteral("launchAtLogin")), false);
    EXPECT_EQ(changed.size(), 2); // on, then back off

    loginAnswer = AppDelegate::LoginItemChange::Skipped; // not installed: the value stays
    page->setLaunchAtLogin(true);
    EXPECT_TRUE(page->launchAtLogin());
    loginAnswer = AppDelegate::LoginItemChange::Failed;
    // With the hook failing, turning off is refused and the switch stays on.
    page->setLaunchAtLogin(false);
    EXPECT_TRUE(page->launchAtLogin());
    page->setLaunchAtLogin(true); // no change: nothing is registered again
    // Only three calls reached the hook; the last setter asked for the value already shown, so it
    // registered nothing.
    EXPECT_EQ(loginCalls, (QList<bool>{true, true, false}));
}

// The real delegate writing the autostart entry of a sandboxed config folder.
class SettingsLoginItem : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The guard sets XDG_CONFIG_HOME to the sandbox config folder, so the real writer puts its
        // entry under config/autostart; it is held for the fixture's lifetime.
        m_config = std::make_unique<TestSupport::EnvGuard>("XDG_CONFIG_HOME", configFolder().toUtf8());
    }

    // Emptying the two login-item hooks makes the page use the real login-item writer, which reads
    // mainBundlePath; the other hooks still only record.
    std::unique_ptr<SettingsViewModel> makeRealPage()
    {
        SettingsViewModel::Environment env = environment();
        env.isLoginItemEnabled = {};
        env.setLoginItemEnabled = {};
        env.mainBundlePath = mainBundlePath;
        return std::make_unique<SettingsViewModel>(env);
    }
    // The program's bundle the real login item reads.
    QString mainBundlePath = QStringLiteral("/Applications/Tidewisp.app");
    QString autostartFile() const { return configFolder() + QStringLiteral("/autostart/com.quenthalory.tidewisp.desktop"); }

private:
    std::unique_ptr<TestSupport::EnvGuard> m_config;
};

TEST_F(SettingsLoginItem, TheSwitchCreatesAndRemovesTheAutostartEntry)
{
    const auto page = makeRealPage();
    EXPECT_FALSE(page->launchAtLogin());
    page->setLaunchAtLogin(true);
    // The real writer creates the entry file at the XDG autostart path inside the sandbox.
    EXPECT_TRUE(QFileInfo::exists(autostartFile()));
    EXPECT_TRUE(page->launchAtLogin());
    // Built again, the page shows the stored value.
    EXPECT_TRUE(makeRealPage()->launchAtLogin());

    page->setLaunchAtLogin(false);
    // Turning the switch off removes the entry file again.
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    EXPECT_FALSE(page->launchAtLogin());
}

TEST_F(SettingsLoginItem, AWriterThatFailsPutsTheSwitchBackAndLogsWhy)
{
    // A file where the autostart folder should be: even root cannot write there.
    tree.write(QStringLiteral("config/autostart"), "not a folder");
    const auto page = makeRealPage();
    Log::TestSink sink;
    page->setLaunchAtLogin(true);
    EXPECT_FALSE(page->launchAtLogin());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("launchAtLogin")), false);
    // Exactly one log record is expected, carrying the writer's reason after the fixed prefix.
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records().first().priority, 3);
    EXPECT_TRUE(sink.records().first().message.startsWith(QStringLiteral("Login item error: ")));
}

// A FIFO in the entry's place is never opened blocking nor replaced: the
// switch shows off, and turning it on fails and goes back.
TEST_F(SettingsLoginItem, AFifoInTheEntrysPlacePutsTheSwitchBackAndStays)
{
    // The FIFO sits exactly where the autostart entry would go, so both reading it when the page
    // is built and writing it on enable meet the FIFO.
    const QString fifo = tree.fifo(QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop"));
    std::unique_ptr<SettingsViewModel> page;
    EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] {
        page = makeRealPage();
        // The page is moved to the application's thread, so later calls from the test run on the
        // thread that owns it, whichever thread the check ran this body on.
        page->moveToThread(QCoreApplication::instance()->thread());
    }));
    EXPECT_FALSE(page->launchAtLogin());
    EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] { page->setLaunchAtLogin(true); }));
    EXPECT_FALSE(page->launchAtLogin());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("launchAtLogin")), false);
    struct stat st;
    // lstat looks at the entry itself without following links, and the mode must still be a FIFO,
    // so the writer neither replaced nor removed it.
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "still the FIFO";
}

TEST_F(SettingsLoginItem, OutsideTheInstallLocationTheSwitchStaysOnAndNothingIsRegistered)
{
    // A bundle under the fixture tree lies outside the install location, so the real writer skips
    // registering.
    mainBundlePath = tree.mkdir(QStringLiteral("build/Tidewisp.app"));
    const auto page = makeRealPage();
    Log::TestSink sink;
    page->setLaunchAtLogin(true);
    // A skip keeps the switch on even though no autostart entry exists.
    EXPECT_TRUE(page->launchAtLogin());
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records().first().priority, 6); // the skip, not an error
}

} // namespace
