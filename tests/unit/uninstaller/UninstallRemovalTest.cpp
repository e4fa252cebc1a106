#include "UninstallerFixture.h"

#include "Platform/Log.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace UninstallerTest;

// The removals with a fake Trash and a fake pkexec: no test here ever starts
// a privileged removal. The fixture machine's temporary folder is a folder of
// its own, so the temporary root admits nothing else of the fixture.
namespace {

struct ToolCall
{
    QString program;
    QStringList arguments;
};

class Removals : public ::testing::Test
{
protected:
    AppUninstallerService service()
    {
        AppUninstallerService::Environment env = m.environment();
        env.accountHome = m.home();
        env.tempFolder = m.tree.mkdir(QStringLiteral("tmp"));
        env.helperPath = QStringLiteral("/bundle/Contents/MacOS/tidewisp-remove-helper");
        env.moveToTrash = [this](const QString &path) {
            trashed.append(path);
            Trash::Result result;
            if (trashRefuses.contains(path)) {
                result.error = QStringLiteral("Operation not permitted");
                return result;
            }
            result.ok = true;
            result.trashedPath = QStringLiteral("/trash/files/") + QFileInfo(path).fileName();
            return result;
        };
        env.runner = [this](const QString &program, const QStringList &arguments) {
            calls.append({program, arguments});
            PrivilegedRemoval::ToolRun run = tool;
            if (tool.started && tool.exitStatus == 0)
                run.output.clear();
            return run;
        };
        return AppUninstallerService(env);
    }

    // A leftover item for a fixture file (made when `size` > 0).
    AppFileItem item(const QString &relative, qint64 recordedSize, SafetyLevel level, bool make = true)
    {
        const QString path = m.tree.filePath(relative);
        if (make)
            m.file(relative, 10);
        return AppFileItem(QFileInfo(path).fileName(), path, recordedSize, AppFileType::Cache, level);
    }

    Machine m;
    QStringList trashed;
    QStringList trashRefuses;
    QList<ToolCall> calls;
    PrivilegedRemoval::ToolRun tool{true, {}, 0, {}};
};

} // namespace

TEST_F(Removals, ARefusedBundleNeverReachesTheRunnerAndKeepsItsLeftovers)
{
    const QString bundle = m.tree.mkdir(QStringLiteral("System/Applications/Calculator.app"));
    trashRefuses << bundle;
    const InstalledApp app(QStringLiteral("Calculator"), bundle, 1, bundle, QStringLiteral("com.example.calculator"));
    const QList<AppFileItem> leftovers = {item(QStringLiteral("home/.cache/com.example.calculator"), 10, SafetyLevel::Safe)};

    const AppUninstallerService s = service();
    const std::optional<RemovalError> error = s.uninstallApp(app, leftovers);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->localizedDescription, QStringLiteral("Operation not permitted"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(trashed, QStringList{bundle});
    EXPECT_TRUE(QFileInfo::exists(leftovers.first().path));
}

TEST_F(Removals, TheAdministratorRemovalsOutcomeBecomesTheUninstallsResult)
{
    struct Case
    {
        const char *what;
        PrivilegedRemoval::ToolRun run;
        std::optional<RemovalError> expected;
    };
    const QList<Case> cases = {
        {"removed", {true, {}, 0, "ignored"}, std::nullopt},
        {"failed with a text", {true, {}, 1, "boom"}, RemovalError{"Tidewisp", 1, "Failed to delete: boom"}},
        {"failed untrimmed", {true, {}, 1, "  boom\n"}, RemovalError{"Tidewisp", 1, "Failed to delete:   boom\n"}},
        {"failed silently", {true, {}, 3, {}}, RemovalError{"Tidewisp", 3, "Failed to delete: "}},
        {"not UTF-8", {true, {}, 1, QByteArray("bad \xff\xfe bytes")}, RemovalError{"Tidewisp", 1, "Failed to delete: Unknown error"}},
        {"prompt dismissed", {true, {}, 126, "Error executing command as another user: Request dismissed\n"},
         RemovalError{"Tidewisp", 126, "Failed to delete: Error executing command as another user: Request dismissed\n"}},
        {"not authorized", {true, {}, 127, "Error executing command as another user: Not authorized\n"},
         RemovalError{"Tidewisp", 127, "Failed to delete: Error executing command as another user: Not authorized\n"}},
        {"died of a signal", {true, {}, -1, {}}, RemovalError{"Tidewisp", -1, "Failed to delete: "}},
        {"could not start", {false, QStringLiteral("No such file or directory"), -1, {}},
         RemovalError{"Tidewisp", -1, "No such file or directory"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Bob's Tool.app"));
        const AppFileItem leftover = item(QStringLiteral("home/.cache/Bob's Tool"), 10, SafetyLevel::Safe);
        trashed.clear();
        calls.clear();
        trashRefuses = {bundle};
        tool = c.run;
        const InstalledApp app(QStringLiteral("Bob's Tool"), bundle, 1, bundle, std::nullopt);

        const std::optional<RemovalError> error = service().uninstallApp(app, {leftover});
        EXPECT_EQ(error, c.expected);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].program, QStringLiteral("/usr/bin/pkexec"));
        // The path is an argument of its own; no shell ever reads it.
        EXPECT_EQ(calls[0].arguments, (QStringList{QStringLiteral("/bundle/Contents/MacOS/tidewisp-remove-helper"),
                                                   QStringLiteral("--"), bundle}));
        // The leftovers follow only a removed bundle.
        EXPECT_EQ(trashed, c.expected ? QStringList{bundle} : (QStringList{bundle, leftover.path}));
    }
}

TEST_F(Removals, TheHelperHearsTheXdgFoldersOfThisSession)
{
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Foo.app"));
    trashRefuses = {bundle};
    AppUninstallerService::Environment env = service().environment();
    env.home.variables = {{QStringLiteral("XDG_CACHE_HOME"), m.home() + QStringLiteral("/c")},
                          {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1")}};
    const AppUninstallerService s(env);
    EXPECT_FALSE(s.uninstallApp(InstalledApp(QStringLiteral("Foo"), bundle, 1, bundle, std::nullopt), {}).has_value());
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments,
              (QStringList{env.helperPath, QStringLiteral("--xdg"), QStringLiteral("XDG_CACHE_HOME=") + m.home() + QStringLiteral("/c"),
                           QStringLiteral("--"), bundle}));
}

TEST_F(Removals, UninstallNeverMovesAKeepLeftoverNorOneOutsideTheRoots)
{
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Editor.app"));
    const AppFileItem cache = item(QStringLiteral("home/.cache/com.example.Editor"), 10, SafetyLevel::Safe);
    const AppFileItem prefs = item(QStringLiteral("home/.config/com.example.Editor.plist"), 10, SafetyLevel::Caution);
    const AppFileItem group = item(QStringLiteral("home/Library/Group Containers/group.com.example.Editor"), 10, SafetyLevel::Unsafe);
    const AppFileItem system = item(QStringLiteral("Library/Caches/com.example.Editor"), 10, SafetyLevel::Safe);
    const AppFileItem gone = item(QStringLiteral("home/.cache/com.example.Editor.old"), 10, SafetyLevel::Safe, false);
    const InstalledApp app(QStringLiteral("Editor"), bundle, 1, bundle, QStringLiteral("com.example.Editor"));

    EXPECT_FALSE(service().uninstallApp(app, {cache, group, system, gone, prefs}).has_value());
    EXPECT_EQ(trashed, (QStringList{bundle, cache.path, prefs.path}));
    EXPECT_TRUE(calls.isEmpty());

    // A leftover whose move fails is left, never escalated.
    trashed.clear();
    trashRefuses = {cache.path};
    EXPECT_FALSE(service().uninstallApp(app, {cache}).has_value());
    EXPECT_EQ(trashed, (QStringList{bundle, cache.path}));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Removals, DeleteFilesCountsTheRecordedSizesOfWhatWent)
{
    const AppFileItem unsafe = item(QStringLiteral("home/Library/Group Containers/group.x"), 1000, SafetyLevel::Unsafe);
    const AppFileItem missing = item(QStringLiteral("home/.cache/x.missing"), 2000, SafetyLevel::Safe, false);
    const AppFileItem outside = item(QStringLiteral("Library/Caches/x"), 4000, SafetyLevel::Safe);
    const AppFileItem moved = item(QStringLiteral("home/.cache/x"), 12345, SafetyLevel::Safe);
    const AppFileItem escalated = item(QStringLiteral("home/.config/x"), 100, SafetyLevel::Caution);
    const AppFileItem declined = item(QStringLiteral("home/Library/Logs/x"), 7, SafetyLevel::Safe);

    // One unsafe and one missing item: nothing at all happens.
    EXPECT_EQ(service().deleteFiles({unsafe, missing}), 0);
    EXPECT_TRUE(trashed.isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    trashRefuses = {escalated.path, declined.path};
    int runs = 0;
    AppUninstallerService::Environment env = service().environment();
    env.runner = [&](const QString &, const QStringList &arguments) {
        ++runs;
        calls.append({{}, arguments});
        // The user answers the first prompt and dismisses the second.
        return arguments.last() == escalated.path ? PrivilegedRemoval::ToolRun{true, {}, 0, {}}
                                                  : PrivilegedRemoval::ToolRun{true, {}, 126, "dismissed"};
    };
    const AppUninstallerService s(env);
    EXPECT_EQ(s.deleteFiles({unsafe, missing, outside, moved, escalated, declined}), 12345 + 100);
    EXPECT_EQ(trashed, (QStringList{moved.path, escalated.path, declined.path}));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].arguments.last(), escalated.path);
    EXPECT_EQ(calls[1].arguments.last(), declined.path);
}

TEST_F(Removals, AFailedMoveOfAFolderHoldingATrashIsNeverEscalated)
{
    // A cache folder that is a file system's top holds that file system's trash.
    m.file(QStringLiteral("home/.cache/Editor/.Trash-1000/files/old"), 3);
    const AppFileItem holder(QStringLiteral("Editor"), m.home() + QStringLiteral("/.cache/Editor"), 3, AppFileType::Cache,
                             SafetyLevel::Safe);
    trashRefuses = {holder.path};
    EXPECT_EQ(service().deleteFiles({holder}), 0);
    EXPECT_EQ(trashed, QStringList{holder.path});
    EXPECT_TRUE(calls.isEmpty());
}

TEST(PrivilegedRemovalRunner, ReadsBothStreamsWhileTheToolRunsAndReportsItsEnd)
{
    // A stand-in for pkexec that writes more than a pipe holds before it
    // exits: a runner that only read at the end would wait forever.
    const PrivilegedRemoval::ToolRun chatty = PrivilegedRemoval::runTool(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero | tr '\\0' x; printf ' err' >&2; exit 3")});
    EXPECT_TRUE(chatty.started);
    EXPECT_EQ(chatty.exitStatus, 3);
    EXPECT_EQ(chatty.output.size(), 300004);
    EXPECT_TRUE(chatty.output.endsWith("x err"));

    const PrivilegedRemoval::ToolRun fine = PrivilegedRemoval::runTool(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(fine.started);
    EXPECT_EQ(fine.exitStatus, 0);

    const PrivilegedRemoval::ToolRun missing = PrivilegedRemoval::runTool(QStringLiteral("/nonexistent/pkexec"), {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.launchError.isEmpty());
}

// A bundle or leftover that is, or holds, a mount point: the Trash refuses it
// and names the mount point, and no administrator removal is asked for (the
// helper would refuse it the same way, after a password prompt). A leftover
// that does not go says why in the log.
TEST_F(Removals, AMountPointIsReportedAndNeverEscalated)
{
    Log::TestSink sink;
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Foo.app"));
    const AppFileItem leftover = item(QStringLiteral("home/.cache/foo"), 50, SafetyLevel::Safe);
    const AppFileItem declined = item(QStringLiteral("home/.config/foo"), 7, SafetyLevel::Safe);
    tool = PrivilegedRemoval::ToolRun{true, {}, 126, "dismissed"};
    AppUninstallerService::Environment env = service().environment();
    const auto mounted = [](const QString &path) {
        Trash::Result result;
        result.mountPoint = path + QStringLiteral("/mnt");
        result.error = result.mountPoint + QStringLiteral(": Device or resource busy");
        return result;
    };
    env.moveToTrash = [&](const QString &path) {
        trashed.append(path);
        if (path == declined.path) {
            Trash::Result refused;
            refused.error = QStringLiteral("Operation not permitted");
            return refused;
        }
        return mounted(path);
    };
    const AppUninstallerService s(env);

    const std::optional<RemovalError> error =
        s.uninstallApp(InstalledApp(QStringLiteral("Foo"), bundle, 1, bundle, std::nullopt), {});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->localizedDescription, bundle + QStringLiteral("/mnt: Device or resource busy"));
    EXPECT_EQ(s.deleteFiles({leftover, declined}), 0);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments.last(), declined.path);
    QStringList lines;
    for (const Log::Record &record : sink.records()) {
        if (record.category == "app-uninstaller" && record.priority == 3)
            lines.append(record.message);
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Could not delete ") + leftover.path + QStringLiteral(": ") + leftover.path
                                      + QStringLiteral("/mnt: Device or resource busy"),
                                  QStringLiteral("Could not delete ") + declined.path
                                      + QStringLiteral(": Failed to delete: dismissed")}));
}
