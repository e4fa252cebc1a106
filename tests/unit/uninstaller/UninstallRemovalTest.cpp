/*
 * Checks how AppUninstallerService removes an app bundle and its leftovers: which paths go to the
 * Trash, when a refused move is escalated to the administrator helper, and what comes back and
 * gets logged. The Removals fixture builds each service with lambdas that record every Trash
 * attempt, helper check and runner call into its fields. trashRefuses, tool and helperFault steer
 * the answers those lambdas give. Each test lays out files in the fixture tree, calls uninstallApp
 * or deleteFiles, then checks the recordings, the result and the log. Two plain tests exercise
 * PrivilegedRemoval::whyNotTrusted against ownership and mode changes, and runTool against real
 * child processes.
 */
#include "UninstallerFixture.h"

#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace UninstallerTest;

// The removals with a fake Trash and a fake pkexec: no test here ever starts
// a privileged removal. The fixture machine's temporary folder is a folder of
// its own, so the temporary root admits nothing else of the fixture.
namespace {

// One recorded runner invocation, so a test can compare the program and the exact argument vector.
struct ToolCall
{
    QString program;
    QStringList arguments;
};

class Removals : public ::testing::Test
{
protected:
    // Builds a new service each call, but the lambdas capture this and read the fields when
    // called. A change to trashRefuses, tool or helperFault therefore applies even to a service
    // built earlier, and every service records into the same lists.
    AppUninstallerService service()
    {
        AppUninstallerService::Environment env = m.environment();
        env.accountHome = m.home();
        env.tempFolder = m.tree.mkdir(QStringLiteral("tmp"));
        env.helperPath = QStringLiteral("/bundle/Contents/MacOS/tidewisp-remove-helper");
        // Records each helper path the service asks about and answers with the current
        // helperFault; an empty optional lets the helper pass.
        env.helperFault = [this](const QString &helper) {
            checkedHelpers.append(helper);
            return helperFault;
        };
        // Appends every attempted path in call order, refused ones included, so trashed shows
        // attempts rather than successes. Nothing on disk is moved, so a file passed here still
        // exists afterwards.
        env.moveToTrash = [this](TrashBatch &, const QString &path) {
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
        // Answers with a copy of tool. A started run that exits 0 has its output cleared, so a
        // successful case that carries output text still reaches the service with empty output.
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
        // The file is created only when make is true; recordedSize never decides that and is only
        // the size the item reports, which deleteFiles adds up.
        const QString path = m.tree.filePath(relative);
        if (make)
            m.file(relative, 10);
        // Every item is a Cache item named after the last component of its path.
        return AppFileItem(QFileInfo(path).fileName(), path, recordedSize, AppFileType::Cache, level);
    }

    Machine m;
    QStringList trashed;
    // Paths the recording Trash refuses with "Operation not permitted"; every other path reports a
    // move to /trash/files/<name>.
    QStringList trashRefuses;
    QList<ToolCall> calls;
    // Fields are started, launch error, exit status, output; the default is a started run that
    // exits 0, which the service treats as a successful administrator removal.
    PrivilegedRemoval::ToolRun tool{true, {}, 0, {}};
    // When set, the helper check reports this text as the reason the helper may not run.
    std::optional<QString> helperFault;
    QStringList checkedHelpers;
};

} // namespace

// The bundle sits under System/Applications and its move is refused, yet no runner call follows,
// unlike the Applications bundle in the next test; the Trash's own error text is the result.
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
    // Only the bundle was attempted, so the leftover was never tried once the bundle stayed.
    EXPECT_EQ(trashed, QStringList{bundle});
    EXPECT_TRUE(QFileInfo::exists(leftovers.first().path));
}

// Maps each runner outcome to the uninstall's result. Exit 1 with "  boom\n" gives "Failed to
// delete:   boom\n", untrimmed. Bytes that are not UTF-8 give "Unknown error". A run that never
// started gives its launch error alone with code -1. A zero exit gives no error, whatever the
// output.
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
        // The apostrophe in the name shows the path is passed unquoted, since it goes as one
        // argument.
        const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Bob's Tool.app"));
        const AppFileItem leftover = item(QStringLiteral("home/.cache/Bob's Tool"), 10, SafetyLevel::Safe);
        trashed.clear();
        calls.clear();
        // Refusing the bundle forces every case through the administrator step, so exactly one
        // runner call is expected each time.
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

// Only XDG_CACHE_HOME reaches the helper, as a NAME=value argument after --xdg and before "--";
// XDG_RUNTIME_DIR is set but absent from the expected arguments.
TEST_F(Removals, TheHelperHearsTheXdgFoldersOfThisSession)
{
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Foo.app"));
    trashRefuses = {bundle};
    // environment() returns the fixture's environment with its recording lambdas, so this service
    // still records into calls; the default tool makes the escalation succeed.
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

// Of five leftovers only the Safe cache and the Caution prefs are moved, in their input order
// after the bundle. The Unsafe group container, the item under Library outside the home and the
// one never created are skipped.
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
    // With the cache refused, the uninstall still reports no error and the runner is not called: a
    // leftover's failed move is neither escalated nor fatal.
    trashRefuses = {cache.path};
    EXPECT_FALSE(service().uninstallApp(app, {cache}).has_value());
    EXPECT_EQ(trashed, (QStringList{bundle, cache.path}));
    EXPECT_TRUE(calls.isEmpty());
}

// The total is the sum of recordedSize over items that went, not their real size. Worked through:
// unsafe, missing and outside are skipped, moved adds 12345 by the Trash, escalated adds 100 after
// a zero exit, and declined adds nothing after exit 126. The result is 12445.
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
    // This runner picks its answer by the last argument, the path, and records no program name.
    env.runner = [&](const QString &, const QStringList &arguments) {
        ++runs;
        calls.append({{}, arguments});
        // The user answers the first prompt and dismisses the second.
        return arguments.last() == escalated.path ? PrivilegedRemoval::ToolRun{true, {}, 0, {}}
                                                  : PrivilegedRemoval::ToolRun{true, {}, 126, "dismissed"};
    };
    const AppUninstallerService s(env);
    EXPECT_EQ(s.deleteFiles({unsafe, missing, outside, moved, escalated, declined}), 12345 + 100);
    // Each refused item is tried in the Trash first; runs == 2 shows one prompt per refused item,
    // in input order.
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
    // Built directly because the nested m.file above already created this folder; recordedSize is
    // 3.
    const AppFileItem holder(QStringLiteral("Editor"), m.home() + QStringLiteral("/.cache/Editor"), 3, AppFileType::Cache,
                             SafetyLevel::Safe);
    trashRefuses = {holder.path};
    // The refused folder holding .Trash-1000 returns 0 and reaches no runner, even though it is
    // Safe and under the home.
    EXPECT_EQ(service().deleteFiles({holder}), 0);
    EXPECT_EQ(trashed, QStringList{holder.path});
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Removals, AHelperThatIsNotRootsAloneIsNeverRunAndTheLogSaysWhy)
{
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Foo.app"));
    const AppFileItem leftover = item(QStringLiteral("home/.cache/Foo"), 10, SafetyLevel::Safe);
    trashRefuses = {bundle, leftover.path};
    // With a fault reported, each asked escalation checks the helper and then stops before the
    // runner.
    helperFault = QStringLiteral("/home/ann/Applications/Tidewisp.app/Contents/MacOS is writable by its group or others");
    Log::TestSink sink;

    const std::optional<RemovalError> error =
        service().uninstallApp(InstalledApp(QStringLiteral("Foo"), bundle, 1, bundle, std::nullopt), {leftover});
    // A refused helper gives code -1 and "Failed to delete: " with empty text.
    EXPECT_EQ(error, (RemovalError{QStringLiteral("Tidewisp"), -1, QStringLiteral("Failed to delete: ")}));
    EXPECT_EQ(service().deleteFiles({leftover}), 0);
    EXPECT_TRUE(calls.isEmpty());
    // Two checks, one from the uninstall's bundle and one from deleteFiles' leftover, each on a
    // separate service sharing these fields.
    EXPECT_EQ(checkedHelpers, (QStringList{QStringLiteral("/bundle/Contents/MacOS/tidewisp-remove-helper"),
                                           QStringLiteral("/bundle/Contents/MacOS/tidewisp-remove-helper")}));
    // One refusal per asked removal, each naming the fault; the leftover that
    // stayed is also logged as not deleted.
    QList<Log::Record> refusals;
    QList<Log::Record> notDeleted;
    // Every record must be an Error in app-uninstaller; those ending in ": " plus the fault are
    // refusals, the rest are not-deleted reports.
    for (const Log::Record &record : sink.records()) {
        EXPECT_EQ(record.category, QStringLiteral("app-uninstaller"));
        EXPECT_EQ(record.priority, Log::Error);
        if (record.message.endsWith(QStringLiteral(": ") + *helperFault))
            refusals.append(record);
        else
            notDeleted.append(record);
    }
    ASSERT_EQ(refusals.size(), 2);
    EXPECT_TRUE(refusals.first().message.contains(bundle));
    ASSERT_EQ(notDeleted.size(), 1);
    EXPECT_TRUE(notDeleted.first().message.startsWith(QStringLiteral("Could not delete ") + leftover.path))
        << notDeleted.first().message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(bundle));
}

// The user database names the home through a link (/home -> /var/home), as
// $HOME then does: the helper is handed the path where the links lead, the
// only spelling it accepts.
TEST_F(Removals, AHomeReachedThroughALinkReachesTheHelperResolved)
{
    // home-link points at the fixture home; viaLink spells the cache path through it.
    const QString linked = m.tree.symlink(m.home(), QStringLiteral("home-link"));
    const AppFileItem viaLink(QStringLiteral("Foo"), linked + QStringLiteral("/.cache/Foo"), 10, AppFileType::Cache,
                              SafetyLevel::Safe);
    // The file exists only at the resolved location, which the link reaches.
    m.file(QStringLiteral("home/.cache/Foo"), 10);
    // $HOME may also be spelled where the link leads while the database names the link.
    const AppFileItem resolved = item(QStringLiteral("home/.config/Foo"), 20, SafetyLevel::Safe);
    trashRefuses = {viaLink.path, resolved.path};

    AppUninstallerService::Environment env = service().environment();
    env.accountHome = linked;
    // Both the account home and the session's home name the link, as in the comment above.
    env.home.home = linked;
    // Both items are refused and both escalations succeed with the default tool, so 10 + 20 = 30.
    EXPECT_EQ(AppUninstallerService(env).deleteFiles({viaLink, resolved}), 30);
    ASSERT_EQ(calls.size(), 2);
    // The path through the link arrives resolved, while the path already in resolved spelling
    // arrives unchanged.
    EXPECT_EQ(calls[0].arguments.last(), m.home() + QStringLiteral("/.cache/Foo"));
    EXPECT_EQ(calls[1].arguments.last(), resolved.path);
    // A last name that is a link is named as itself, never followed.
    const QString lastLink = m.tree.symlink(m.home() + QStringLiteral("/.cache/Foo"), QStringLiteral("home/.cache/Bar"));
    trashRefuses = {lastLink};
    calls.clear();
    EXPECT_EQ(AppUninstallerService(env).deleteFiles({AppFileItem(QStringLiteral("Bar"), lastLink, 5, AppFileType::Cache,
                                                                  SafetyLevel::Safe)}),
              5);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments.last(), lastLink);
}

// whyNotTrusted gives no value for a trusted program, otherwise the first offending entry's path
// followed by the fault.
TEST(PrivilegedRemovalHelperCheck, NamesTheFirstEntryAUserCouldChange)
{
    // System programs: root's, links (/bin -> usr/bin) and all.
    EXPECT_EQ(PrivilegedRemoval::whyNotTrusted(QStringLiteral("/usr/bin/env")), std::nullopt);
    EXPECT_EQ(PrivilegedRemoval::whyNotTrusted(QStringLiteral("/bin/sh")), std::nullopt);

    struct Case
    {
        const char *what;
        std::function<void(const QString &folder, const QString &helper)> prepare;
        QString faultyEntry; // relative to the fixture
        const char *fault;
    };
    // lchown changes a link itself rather than its target, and giving a file to uid 12345 needs a
    // privileged process.
    const auto chown = [](const QString &path) { ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 12345, 12345), 0); };
    const auto chmod = [](const QString &path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); };
    const QList<Case> cases = {
        {"a helper of another user", [&](const QString &, const QString &h) { chown(h); }, QStringLiteral("MacOS/helper"),
         " is not owned by root"},
        {"a helper its group may write", [&](const QString &, const QString &h) { chmod(h, 0775); }, QStringLiteral("MacOS/helper"),
         " is writable by its group or others"},
        {"a helper anyone may write", [&](const QString &, const QString &h) { chmod(h, 0757); }, QStringLiteral("MacOS/helper"),
         " is writable by its group or others"},
        {"a folder of another user", [&](const QString &f, const QString &) { chown(f); }, QStringLiteral("MacOS"),
         " is not owned by root"},
        {"a folder anyone may write", [&](const QString &f, const QString &) { chmod(f, 0777); }, QStringLiteral("MacOS"),
         " is writable by its group or others"},
        {"a link of another user", [&](const QString &, const QString &h) {
             // The link's target /usr/bin/env is a system program the first checks accept, so only
             // the link's owner can be the fault, and the fault names the link's path.
             QFile::remove(h);
             QFile::link(QStringLiteral("/usr/bin/env"), h);
             chown(h);
         }, QStringLiteral("MacOS/helper"), " is not owned by root"},
        {"a folder", [&](const QString &, const QString &h) { QFile::remove(h); QDir().mkdir(h); }, QStringLiteral("MacOS/helper"),
         " is not a regular file"},
        {"nothing", [&](const QString &, const QString &h) { QFile::remove(h); }, QStringLiteral("MacOS/helper"),
         ": No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::FixtureTree tree;
        // Each case starts from a fresh tree with helper and folder at 0755, so only prepare's
        // single change can produce a fault.
        const QString helper = tree.write(QStringLiteral("MacOS/helper"), "#!/bin/sh\n");
        chmod(helper, 0755);
        chmod(tree.filePath(QStringLiteral("MacOS")), 0755);
        c.prepare(tree.filePath(QStringLiteral("MacOS")), helper);
        // Expected text is the faulty entry's full path plus the suffix; a missing helper gives ":
        // No such file or directory" instead of an " is ..." phrase.
        EXPECT_EQ(PrivilegedRemoval::whyNotTrusted(helper), tree.filePath(c.faultyEntry) + QLatin1String(c.fault));
    }
    // A relative path is refused by its own message before any file is examined.
    EXPECT_EQ(PrivilegedRemoval::whyNotTrusted(QStringLiteral("relative/helper")),
              QStringLiteral("relative/helper is not an absolute path"));
}

TEST(PrivilegedRemovalRunner, ReadsBothStreamsWhileTheToolRunsAndReportsItsEnd)
{
    // A stand-in for pkexec that writes more than a pipe holds before it
    // exits: a runner that only read at the end would wait forever.
    const PrivilegedRemoval::ToolRun chatty = PrivilegedRemoval::runTool(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero | tr '\\0' x; printf ' err' >&2; exit 3")});
    // 300000 'x' bytes on stdout, then " err" on stderr, exit 3: output holds both streams, 300004
    // bytes ending "x err", and the exit status is kept.
    EXPECT_TRUE(chatty.started);
    EXPECT_EQ(chatty.exitStatus, 3);
    EXPECT_EQ(chatty.output.size(), 300004);
    EXPECT_TRUE(chatty.output.endsWith("x err"));

    const PrivilegedRemoval::ToolRun fine = PrivilegedRemoval::runTool(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(fine.started);
    EXPECT_EQ(fine.exitStatus, 0);

    // A program that cannot start reports started false and a non-empty launch error instead of an
    // exit status.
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
    // Though make is false, the mkdir of its mnt folder below creates this leftover as a folder.
    const AppFileItem leftover = item(QStringLiteral("home/.cache/foo"), 50, SafetyLevel::Safe, false);
    const AppFileItem declined = item(QStringLiteral("home/.config/foo"), 7, SafetyLevel::Safe);
    tool = PrivilegedRemoval::ToolRun{true, {}, 126, "dismissed"};
    AppUninstallerService::Environment env = service().environment();
    // One mount point lies inside the bundle, the other inside the leftover folder.
    env.mounts = TestSupport::fakeMounts({m.tree.mkdir(QStringLiteral("Applications/Foo.app/mnt")),
                                          m.tree.mkdir(QStringLiteral("home/.cache/foo/mnt"))});
    // The mounts are refused by the batch's own move, the one users meet.
    env.moveToTrash = [&](TrashBatch &moves, const QString &path) {
        trashed.append(path);
        if (path == declined.path) {
            Trash::Result refused;
            refused.error = QStringLiteral("Operation not permitted");
            return refused;
        }
        return moves.move(path);
    };
    const AppUninstallerService s(env);

    const std::optional<RemovalError> error =
        s.uninstallApp(InstalledApp(QStringLiteral("Foo"), bundle, 1, bundle, std::nullopt), {});
    ASSERT_TRUE(error.has_value());
    // The error names the mount point inside the bundle, not the bundle, and the bundle under
    // Applications is not escalated.
    EXPECT_EQ(error->localizedDescription, bundle + QStringLiteral("/mnt: Device or resource busy"));
    EXPECT_EQ(s.deleteFiles({leftover, declined}), 0);
    // The single runner call is declined's, answered by the dismissed tool; the mount-holding
    // leftover is never escalated.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments.last(), declined.path);
    QStringList lines;
    // Priority 3 filters the error lines; the leftover's line carries the batch's mount message
    // and declined's carries the helper's "Failed to delete: dismissed".
    for (const Log::Record &record : sink.records()) {
        if (record.category == "app-uninstaller" && record.priority == 3)
            lines.append(record.message);
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Could not delete ") + leftover.path + QStringLiteral(": ") + leftover.path
                                      + QStringLiteral("/mnt: Device or resource busy"),
                                  QStringLiteral("Could not delete ") + declined.path
                                      + QStringLiteral(": Failed to delete: dismissed")}));
}

// Other programs name their folders as they like. Below an allowed root the
// move to the Trash takes every name, the characters the administrator step
// refuses and ".." inside a name included, for chosen leftovers and for an
// uninstall alike: each goes into the fixture home's real Trash with its
// record, and counts as freed.
TEST_F(Removals, LeftoversWithAnyPunctuationGoToTheTrash)
{
    // Names with shell characters, quotes, backslashes, line breaks, "..", and a name of three
    // dots only.
    const QStringList names = {QStringLiteral("Tom & Jerry (Beta)"), QStringLiteral("a;b|c"), QStringLiteral("$HOME"),
                               QStringLiteral("`id`"), QStringLiteral("{x} <y>"), QStringLiteral("line\nfeed"),
                               QStringLiteral("carriage\rreturn"), QStringLiteral("*?"), QStringLiteral("say \"hi\""),
                               QStringLiteral("back\\slash"), QStringLiteral("Foo..Bar"), QStringLiteral("...")};
    AppUninstallerService::Environment env = service().environment();
    // The member function pointer fits the (TrashBatch &, const QString &) signature, so each move
    // is real and files really leave the fixture tree.
    env.moveToTrash = &TrashBatch::move; // the batch's own moves, into the fixture home's Trash
    const AppUninstallerService s(env);
    const QString trash = m.home() + QStringLiteral("/.local/share/Trash");

    QList<AppFileItem> chosen;
    QList<AppFileItem> leftovers;
    for (const QString &name : names) {
        chosen.append(item(QStringLiteral("home/.cache/") + name, 10, SafetyLevel::Safe));
        leftovers.append(item(QStringLiteral("home/.config/Editor ") + name, 10, SafetyLevel::Caution));
    }
    // Twelve names at recordedSize 10 each: 120.
    EXPECT_EQ(s.deleteFiles(chosen), 10 * names.size());

    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Editor (Beta).app"));
    EXPECT_FALSE(s.uninstallApp(InstalledApp(QStringLiteral("Editor (Beta)"), bundle, 1, bundle, std::nullopt), leftovers)
                     .has_value());

    for (const AppFileItem &gone : chosen + leftovers) {
        SCOPED_TRACE(qPrintable(gone.name));
        EXPECT_FALSE(QFileInfo::exists(gone.path));
        // Every name is unique, so each lands under files/ unchanged, with a .trashinfo holding
        // its original path percent-encoded except '/'.
        EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/") + gone.name));
        QFile info(trash + QStringLiteral("/info/") + gone.name + QStringLiteral(".trashinfo"));
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        EXPECT_TRUE(info.readAll().contains("\nPath=" + QFile::encodeName(gone.path).toPercentEncoding("/") + '\n'));
    }
    // Refused characters notwithstanding, nothing was escalated: all the moves succeeded.
    EXPECT_TRUE(calls.isEmpty());
}

// Each chosen leftover that does not go is logged once, with its path and
// why, and so is each leftover an uninstall tries to move and cannot. A name
// the administrator step refuses is never handed to it: the failed move is
// the reason. A ".." name still places nothing below a root.
TEST_F(Removals, EveryLeftoverThatStaysIsLoggedOnceWithWhy)
{
    Log::TestSink sink;
    const AppFileItem keep = item(QStringLiteral("home/Library/Group Containers/group.x"), 1, SafetyLevel::Unsafe);
    const AppFileItem outside = item(QStringLiteral("Library/Caches/x"), 1, SafetyLevel::Safe);
    const AppFileItem gone = item(QStringLiteral("home/.cache/gone"), 1, SafetyLevel::Safe, false);
    m.file(QStringLiteral("home/Documents/report"), 10);
    // After "..", this path leads to Documents/report, which must survive untouched and
    // unattempted.
    const AppFileItem climbing(QStringLiteral("report"), m.home() + QStringLiteral("/.cache/../Documents/report"), 1,
                               AppFileType::Cache, SafetyLevel::Safe);
    const AppFileItem punctuated = item(QStringLiteral("home/.cache/Tom & Jerry (Beta)"), 10, SafetyLevel::Safe);
    const AppFileItem declined = item(QStringLiteral("home/.cache/plain"), 10, SafetyLevel::Safe);
    const AppFileItem moved = item(QStringLiteral("home/.cache/moved (1)"), 5, SafetyLevel::Safe);
    trashRefuses = {punctuated.path, declined.path};
    // Only declined reaches the runner, which answers exit 126, so declined stays and is logged
    // with that text.
    tool = PrivilegedRemoval::ToolRun{true, {}, 126, "Request dismissed"};

    // Only moved's recordedSize 5 counts; climbing never appears in trashed.
    EXPECT_EQ(service().deleteFiles({keep, outside, gone, climbing, punctuated, declined, moved}), 5);
    EXPECT_EQ(trashed, (QStringList{punctuated.path, declined.path, moved.path}));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].arguments.last(), declined.path);
    EXPECT_TRUE(QFileInfo::exists(m.home() + QStringLiteral("/Documents/report")));

    // Collects messages naming path followed by ':', and checks on the way that every record is in
    // app-uninstaller.
    const auto linesAbout = [&sink](const QString &path) {
        QStringList lines;
        for (const Log::Record &record : sink.records()) {
            EXPECT_EQ(record.category, QStringLiteral("app-uninstaller"));
            if (record.message.contains(path + QStringLiteral(":")))
                lines.append(record.message);
        }
        return lines;
    };
    // Each item that stayed, whatever the reason, has exactly one line; the moved one has none.
    for (const AppFileItem &stayed : {keep, outside, gone, climbing, punctuated, declined})
        EXPECT_EQ(linesAbout(stayed.path).size(), 1) << qPrintable(stayed.path);
    EXPECT_TRUE(linesAbout(moved.path).isEmpty());
    // punctuated's line carries the Trash's refusal text, since it is not handed to the
    // administrator step.
    EXPECT_TRUE(linesAbout(punctuated.path).value(0).contains(QStringLiteral("Operation not permitted")));
    EXPECT_TRUE(linesAbout(declined.path).value(0).contains(QStringLiteral("Request dismissed")));

    // The uninstall moves its leftovers whatever their names; the one whose
    // move fails is logged, the ones it never tries (kept, loose, outside the
    // roots) are not.
    sink.clear();
    trashed.clear();
    calls.clear();
    const QString bundle = m.tree.mkdir(QStringLiteral("Applications/Tom & Jerry.app"));
    // Caution item refused by the Trash: the uninstall's one logged failure.
    const AppFileItem stuck = item(QStringLiteral("home/.config/Tom & Jerry (Beta)"), 10, SafetyLevel::Caution);
    const AppFileItem log = item(QStringLiteral("home/.cache/Tom & Jerry.log"), 10, SafetyLevel::Safe);
    AppFileItem loose = item(QStringLiteral("home/.cache/Tom & Jerry & friends"), 10, SafetyLevel::Safe);
    // A loose match is skipped by the uninstall, like the Unsafe and outside items, and none of
    // them is logged.
    loose.looseMatch = true;
    trashRefuses = {stuck.path};
    EXPECT_FALSE(service()
                     .uninstallApp(InstalledApp(QStringLiteral("Tom & Jerry"), bundle, 1, bundle, std::nullopt),
                                   {stuck, keep, loose, outside, log})
                     .has_value());
    // Attempts follow input order among eligible items: bundle, stuck, log.
    EXPECT_EQ(trashed, (QStringList{bundle, stuck.path, log.path}));
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records()[0].priority, Log::Error);
    // An uninstall's failed leftover is logged as "Could not move ... to the Trash", not with
    // deleteFiles' "Could not delete" wording.
    EXPECT_EQ(sink.records()[0].message,
              QStringLiteral("Could not move ") + stuck.path + QStringLiteral(" to the Trash: Operation not permitted"));
}
