#include "Platform/Defaults.h"
#include "Platform/Log.h"

#include "PrivateMount.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using TestSupport::EnvGuard;
using TestSupport::FixtureTree;

namespace {

// The error records of the defaults that `sink` caught, oldest first.
QStringList defaultsErrors(const Log::TestSink &sink)
{
    QStringList out;
    for (const Log::Record &r : sink.records())
        if (r.priority == Log::Error && r.category == QLatin1String("defaults"))
            out << r.message;
    return out;
}

} // namespace

TEST(Defaults, AbsentIsNotFalse)
{
    FixtureTree tree;
    Defaults defaults(tree.filePath(QStringLiteral("d.conf")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("forceQuit")));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("forceQuit")), std::nullopt);
    defaults.setBool(QStringLiteral("forceQuit"), false);
    EXPECT_TRUE(defaults.contains(QStringLiteral("forceQuit")));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("forceQuit")), false);
    defaults.remove(QStringLiteral("forceQuit"));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("forceQuit")), std::nullopt);
}

TEST(Defaults, TypedValuesSurviveANewInstance)
{
    FixtureTree tree;
    const QString path = tree.filePath(QStringLiteral("nested/folder/d.conf"));
    {
        Defaults d(path);
        d.setBool(QStringLiteral("trackDataUsage"), true);
        d.setString(QStringLiteral("appLanguage"), QStringLiteral("ar"));
        d.setString(QStringLiteral("cleanFrequency"), QStringLiteral("Weekly, then monthly = \"often\"; العربية"));
        d.setDouble(QStringLiteral("monthlyCap"), 12.75);
        d.setInt(QStringLiteral("bigNumber"), 9'007'199'254'740'993LL);
    }
    Defaults d(path);
    EXPECT_EQ(d.boolValue(QStringLiteral("trackDataUsage")), true);
    EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar"));
    EXPECT_EQ(d.stringValue(QStringLiteral("cleanFrequency")),
              QStringLiteral("Weekly, then monthly = \"often\"; العربية"));
    EXPECT_EQ(d.doubleValue(QStringLiteral("monthlyCap")), 12.75);
    EXPECT_EQ(d.intValue(QStringLiteral("bigNumber")), 9'007'199'254'740'993LL);
    // Numbers read as numbers of the other kind, and as text.
    EXPECT_EQ(d.doubleValue(QStringLiteral("bigNumber")), 9'007'199'254'740'992.0);
    EXPECT_EQ(d.intValue(QStringLiteral("monthlyCap")), std::nullopt);
    EXPECT_EQ(d.stringValue(QStringLiteral("trackDataUsage")), QStringLiteral("true"));
    // Text that is not of the asked type reads as absent.
    EXPECT_EQ(d.boolValue(QStringLiteral("appLanguage")), std::nullopt);
    EXPECT_EQ(d.doubleValue(QStringLiteral("appLanguage")), std::nullopt);
    EXPECT_EQ(d.intValue(QStringLiteral("appLanguage")), std::nullopt);
    EXPECT_EQ(d.stringValue(QStringLiteral("missing")), std::nullopt);
}

// A change that cannot be saved is kept for the run and said once per key,
// with the reason; it is saved with the first write that can be.
TEST(Defaults, AChangeThatCannotBeSavedIsLoggedOncePerKey)
{
    FixtureTree tree;
    const QString path = tree.filePath(QStringLiteral("d.conf"));
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file belongs
    Log::TestSink sink;
    Defaults d(path);
    const auto errors = [&] { return defaultsErrors(sink); };

    d.setBool(QStringLiteral("trackDataUsage"), false);
    d.setBool(QStringLiteral("trackDataUsage"), true);
    d.setString(QStringLiteral("appLanguage"), QStringLiteral("ar"));
    d.remove(QStringLiteral("appLanguage"));
    d.setString(QStringLiteral("appLanguage"), QStringLiteral("ar"));
    // The file was not read either: the folder is said once when the
    // defaults are made, then once per key.
    const QStringList logged = errors();
    ASSERT_EQ(logged.size(), 3) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("The settings file %1 was not read: ").arg(path)));
    EXPECT_TRUE(logged[1].contains(QLatin1String("\"trackDataUsage\"")));
    EXPECT_TRUE(logged[2].contains(QLatin1String("\"appLanguage\"")));
    for (const QString &message : logged) {
        EXPECT_TRUE(message.contains(path));
        EXPECT_TRUE(message.contains(QLatin1String("a folder is in the place of the settings file")));
    }
    EXPECT_EQ(d.boolValue(QStringLiteral("trackDataUsage")), true) << "held for the run";

    // The folder goes: the next write saves every change of the run.
    ASSERT_TRUE(QDir().rmdir(path));
    d.setBool(QStringLiteral("launchAtLogin"), true);
    EXPECT_EQ(errors().size(), 3);
    {
        Defaults reread(path);
        EXPECT_EQ(reread.boolValue(QStringLiteral("trackDataUsage")), true);
        EXPECT_EQ(reread.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar"));
        EXPECT_EQ(reread.boolValue(QStringLiteral("launchAtLogin")), true);
    }

    // A key saved in between is logged again when it fails again.
    d.setBool(QStringLiteral("trackDataUsage"), false);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    d.setBool(QStringLiteral("trackDataUsage"), true);
    EXPECT_EQ(errors().size(), 4);
}

TEST(Defaults, HandWrittenFileValues)
{
    FixtureTree tree;
    const QString path = tree.write(QStringLiteral("d.conf"),
                                    "[General]\nlaunchAtLogin=1\nshowMenuBar=FALSE\nkeepBackup30Days=yes\n"
                                    "cap=1.5e2\nlist=a, b\n");
    Defaults d(path);
    EXPECT_EQ(d.boolValue(QStringLiteral("launchAtLogin")), true);
    EXPECT_EQ(d.boolValue(QStringLiteral("showMenuBar")), false);
    EXPECT_EQ(d.boolValue(QStringLiteral("keepBackup30Days")), std::nullopt);
    EXPECT_EQ(d.doubleValue(QStringLiteral("cap")), 150.0);
    EXPECT_EQ(d.stringValue(QStringLiteral("list")), QStringLiteral("a, b"));
}

TEST(Defaults, StandardFollowsTheConfigFolder)
{
    FixtureTree tree;
    EnvGuard config("XDG_CONFIG_HOME", QFile::encodeName(tree.filePath(QStringLiteral("cfg"))));
    EXPECT_EQ(Defaults::standardFilePath(), tree.filePath(QStringLiteral("cfg/com.quenthalory.tidewisp.conf")));
    Defaults &standard = Defaults::standard();
    EXPECT_EQ(&standard, &Defaults::standard());
    standard.setString(QStringLiteral("appLanguage"), QStringLiteral("en"));
    // Written at once, where the environment says.
    QFile file(tree.filePath(QStringLiteral("cfg/com.quenthalory.tidewisp.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("appLanguage=en"));
    // Another instance on the same file sees the write.
    EXPECT_EQ(Defaults(Defaults::standardFilePath()).stringValue(QStringLiteral("appLanguage")), QStringLiteral("en"));
}

TEST(Defaults, ConcurrentWritersAndReaders)
{
    FixtureTree tree;
    Defaults d(tree.filePath(QStringLiteral("d.conf")));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 50; ++i) {
                d.setInt(QStringLiteral("k%1").arg(t), i);
                (void)d.intValue(QStringLiteral("k%1").arg((t + 1) % 4));
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(d.intValue(QStringLiteral("k%1").arg(t)), 49);
}

// What lies at the file's place may be no file at all. A FIFO there (or at
// the end of a link the user put there) is never opened blocking nor
// replaced: it reads as no file, with one error, so the defaults hold; a
// change holds in memory and is logged once per key as not saved. A link to a
// regular file kept elsewhere is read and written through, as before.
TEST(Defaults, AFifoInThePlaceOfTheFileIsNeverOpenedNorReplaced)
{
    struct Case
    {
        const char *what;
        bool fifo;
        bool throughLink;
    };
    for (const Case &c : {Case{"a FIFO at its place", true, false}, Case{"a link to a FIFO", true, true},
                          Case{"a link to a file kept elsewhere", false, true}}) {
        SCOPED_TRACE(c.what);
        FixtureTree tree;
        const QString kept = c.fifo ? tree.fifo(QStringLiteral("dotfiles/d.conf"))
                                    : tree.write(QStringLiteral("dotfiles/d.conf"), "[General]\nappLanguage=ar\n");
        const QString path = c.throughLink ? tree.symlink(kept, QStringLiteral("d.conf")) : kept;
        Log::TestSink sink;
        const auto errors = [&] { return defaultsErrors(sink); };

        // A call that waits on the FIFO is woken (and fails the row) by the
        // guard, so the checks below still run.
        std::unique_ptr<Defaults> d;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({kept}, [&] { d = std::make_unique<Defaults>(path); }));
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({kept}, [&] {
            d->setString(QStringLiteral("appLanguage"), QStringLiteral("en"));
            d->setString(QStringLiteral("appLanguage"), QStringLiteral("ar"));
            d->setBool(QStringLiteral("trackDataUsage"), false);
        }));
        EXPECT_EQ(d->stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar")) << "held for the run";
        EXPECT_EQ(d->boolValue(QStringLiteral("trackDataUsage")), false);
        EXPECT_EQ(QFileInfo(path).isSymLink(), c.throughLink);

        if (!c.fifo) {
            EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains("trackDataUsage=false"));
            continue;
        }
        struct stat st;
        EXPECT_TRUE(::lstat(QFile::encodeName(kept).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "still the FIFO";
        const QStringList logged = errors();
        EXPECT_EQ(logged.size(), 3) << logged.join(u'\n').toStdString();
        if (logged.size() != 3)
            continue;
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("The settings file %1 was not read: ").arg(path)));
        EXPECT_TRUE(logged[0].endsWith(QLatin1String("the defaults hold")));
        EXPECT_TRUE(logged[1].contains(QLatin1String("\"appLanguage\" was not saved")));
        EXPECT_TRUE(logged[2].contains(QLatin1String("\"trackDataUsage\" was not saved")));
        for (const QString &message : logged)
            EXPECT_TRUE(message.contains(QLatin1String("a FIFO is in the place of the settings file")));

        // Made again, the defaults hold: the FIFO gave them nothing.
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({kept}, [&] { d = std::make_unique<Defaults>(path); }));
        EXPECT_EQ(d->stringValue(QStringLiteral("appLanguage")), std::nullopt);
    }
}

namespace {

// A writer that opens a FIFO and waits there, as a program sending to it
// does, until a reader opens the FIFO; opening it for reading in any way
// (without waiting too) lets the writer through.
class WaitingWriter
{
public:
    explicit WaitingWriter(QString fifo)
        : m_fifo(std::move(fifo))
        , m_thread([this] {
            m_tid = pid_t(::syscall(SYS_gettid));
            const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_WRONLY | O_CLOEXEC);
            m_through = true;
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    ~WaitingWriter()
    {
        // Let it through, however often it takes for its open to have begun.
        TestSupport::waitUntil([this] {
            const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return m_through.load();
        });
        m_thread.join();
    }

    // True while the writer sleeps in its open: not let through. A reader's
    // open wakes it at once, so it is no longer asleep when that returns.
    bool waiting() const
    {
        if (m_through || m_tid == 0)
            return false;
        const QString task = QStringLiteral("/proc/self/task/%1/").arg(m_tid);
        QFile stat(task + QStringLiteral("stat"));
        QFile call(task + QStringLiteral("syscall"));
        if (!stat.open(QIODevice::ReadOnly) || !call.open(QIODevice::ReadOnly))
            return false;
        const QByteArray state = stat.readAll();
        const qsizetype end = state.lastIndexOf(')');
        return end >= 0 && state.mid(end + 2, 1) == "S"
               && call.readAll().startsWith(QByteArray::number(SYS_openat) + ' ');
    }

private:
    QString m_fifo;
    std::atomic<pid_t> m_tid{0};
    std::atomic<bool> m_through{false};
    std::thread m_thread;
};

} // namespace

// The settings are looked at without opening what lies at their place: a
// FIFO's writer waiting for a reader is not let through by the read at start
// nor by a change, and the FIFO stays.
TEST(Defaults, AWriterWaitingOnAFifoInThePlaceOfTheFileIsNotLetThrough)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO at its place");
        FixtureTree tree;
        const QString fifo = tree.fifo(QStringLiteral("dotfiles/d.conf"));
        const QString path = throughLink ? tree.symlink(fifo, QStringLiteral("d.conf")) : fifo;
        Log::TestSink sink;
        WaitingWriter writer(fifo);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.waiting(); }));

        Defaults d(path);
        EXPECT_TRUE(writer.waiting()) << "the read at start let the writer through";
        d.setBool(QStringLiteral("launchAtLogin"), true);
        EXPECT_TRUE(writer.waiting()) << "the change let the writer through";
        EXPECT_EQ(d.boolValue(QStringLiteral("launchAtLogin")), true) << "held for the run";
        struct stat st;
        EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "still the FIFO";
    }
}

namespace {

// Fills the file system of `folder` to its last block; the filler's path.
QString fillUp(const QString &folder)
{
    const QString filler = folder + QStringLiteral("/filler");
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const QByteArray block(4096, 'x');
    bool room = true;
    while (room)
        room = f.write(block) == block.size() && f.flush();
    return filler;
}

// In a mount namespace of the test's own: a small tmpfs at `folder`, private
// to this user (0700, as a run-time folder is).
TestSupport::PrivateMount smallTmpfs(const QString &folder)
{
    return TestSupport::PrivateMount::tmpfs(folder, "size=64k,mode=0700");
}

// The scratch places every user shares, full, as another user can leave
// them: /dev/shm and the temporary folder (TMPDIR), each a full tmpfs in the
// test's mount namespace. Declared after the tree that holds `temp`.
class SharedPlacesFull
{
public:
    explicit SharedPlacesFull(const QString &temp)
        : m_tmpdir("TMPDIR", QFile::encodeName(temp))
    {
        m_mounts.push_back(smallTmpfs(QStringLiteral("/dev/shm")));
        m_mounts.push_back(smallTmpfs(temp));
        for (const TestSupport::PrivateMount &m : m_mounts)
            m_ok = m_ok && m.ok();
        for (const QString &folder : {QStringLiteral("/dev/shm"), temp})
            m_fillers << fillUp(folder);
        m_ok = m_ok && !m_fillers.contains(QString());
    }

    // True when both places are mounted and full.
    bool ok() const { return m_ok; }
    // The fillers, to free the places.
    const QStringList &fillers() const { return m_fillers; }

private:
    TestSupport::EnvGuard m_tmpdir;
    std::vector<TestSupport::PrivateMount> m_mounts;
    QStringList m_fillers;
    bool m_ok = true;
};

} // namespace

// Bytes that could not be parsed (the scratch copy the parser reads found no
// room: the run-time folder, /dev/shm and the temporary folder full) are
// never taken for an empty file: the defaults hold for the run, a change
// stays in memory, and nothing replaces the file, until a change whose read
// succeeds lays itself over every setting the file holds. Run in a mount
// namespace of its own, where every place is a full tmpfs mount; the
// run-time folder is handed in.
TEST(Defaults, SettingsThatCouldNotBeParsedAreKeptWhole)
{
    const TestSupport::ChildRun run =
        TestSupport::runInPrivateMounts(QStringLiteral("Defaults.DISABLED_SettingsThatCouldNotBeParsedAreKeptWhole"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(Defaults, DISABLED_SettingsThatCouldNotBeParsedAreKeptWhole)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    FixtureTree tree;
    const QByteArray file = "[General]\nappLanguage=ar\ncleanFrequency=Monthly\ntrackDataUsage=false\n"
                            "note=\"a, b; \\\"c\\\" = العربية\"\n";
    const QString path = tree.write(QStringLiteral("d.conf"), file);
    const Defaults::Environment environment{tree.mkdir(QStringLiteral("run"))};
    const SharedPlacesFull shared(tree.mkdir(QStringLiteral("tmp")));
    ASSERT_TRUE(shared.ok()) << std::strerror(errno);
    const TestSupport::PrivateMount runMount = smallTmpfs(*environment.runtimeFolder);
    ASSERT_TRUE(runMount.ok()) << std::strerror(errno);
    const QString runFiller = fillUp(*environment.runtimeFolder);
    ASSERT_FALSE(runFiller.isEmpty());
    QStringList fillers = shared.fillers();
    fillers << runFiller;
    Log::TestSink sink;
    const auto errors = [&] { return defaultsErrors(sink); };
    const auto fileNow = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Start: the defaults hold, said once. (The checks go on past a
    // mismatch: what the file holds at the end is the point.)
    Defaults d(path, environment);
    EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), std::nullopt);
    const QStringList atStart = errors();
    EXPECT_EQ(atStart.size(), 1) << atStart.join(u'\n').toStdString();
    if (atStart.size() == 1) {
        EXPECT_TRUE(atStart[0].startsWith(QStringLiteral("The settings file %1 could not be parsed: ").arg(path)))
            << atStart[0].toStdString();
        EXPECT_TRUE(atStart[0].endsWith(QLatin1String("; the defaults hold")));
    }

    // A change while the bytes cannot be parsed: held, said once, not written.
    d.setBool(QStringLiteral("launchAtLogin"), true);
    d.setBool(QStringLiteral("launchAtLogin"), false);
    EXPECT_EQ(d.boolValue(QStringLiteral("launchAtLogin")), false);
    const QStringList afterChange = errors();
    EXPECT_EQ(afterChange.size(), 2) << afterChange.join(u'\n').toStdString();
    if (afterChange.size() == 2) {
        EXPECT_TRUE(afterChange[1].contains(QLatin1String("\"launchAtLogin\" was not saved")));
    }
    EXPECT_EQ(fileNow(), file);

    // The space comes back; one more change is saved over every setting.
    for (const QString &filler : fillers)
        ASSERT_TRUE(QFile::remove(filler));
    d.setBool(QStringLiteral("keepBackup30Days"), false);
    EXPECT_EQ(errors().size(), 2) << errors().join(u'\n').toStdString();
    Defaults reread(path, environment);
    EXPECT_EQ(reread.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar")) << fileNow().toStdString();
    EXPECT_EQ(reread.stringValue(QStringLiteral("cleanFrequency")), QStringLiteral("Monthly"));
    EXPECT_EQ(reread.boolValue(QStringLiteral("trackDataUsage")), false);
    EXPECT_EQ(reread.stringValue(QStringLiteral("note")), QStringLiteral("a, b; \"c\" = العربية"));
    EXPECT_EQ(reread.boolValue(QStringLiteral("launchAtLogin")), false);
    EXPECT_EQ(reread.boolValue(QStringLiteral("keepBackup30Days")), false);
    // The running copy reads the file's settings too, now that they parse.
    EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar"));
}

// Another user can fill /dev/shm and the temporary folder, but not the
// user's own run-time folder: the scratch copies go there first, so the
// settings read as stored and a change is saved. A run-time folder that is
// not the user's alone (open to others, a link) is not used: the defaults
// then hold, as with no run-time folder. Either way nothing is left in it.
// Run in a mount namespace of its own, where the shared places are full.
TEST(Defaults, TheRunTimeFolderKeepsTheSettingsReadableWhenTheSharedPlacesAreFull)
{
    const TestSupport::ChildRun run = TestSupport::runInPrivateMounts(
        QStringLiteral("Defaults.DISABLED_TheRunTimeFolderKeepsTheSettingsReadableWhenTheSharedPlacesAreFull"));
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(Defaults, DISABLED_TheRunTimeFolderKeepsTheSettingsReadableWhenTheSharedPlacesAreFull)
{
    ASSERT_TRUE(TestSupport::enterPrivateMounts()) << "not in a mount namespace of its own: nothing is mounted";
    // Made before the temporary folder fills: one folder for each row.
    FixtureTree tree;
    const SharedPlacesFull shared(tree.mkdir(QStringLiteral("tmp")));
    ASSERT_TRUE(shared.ok()) << std::strerror(errno);

    struct Case
    {
        const char *what;
        mode_t mode;
        bool throughLink; // the run-time folder's name is a link to the folder
        bool fromProcess; // named by XDG_RUNTIME_DIR, not handed in
        bool used;
    };
    const Case cases[] = {{"ours, 0700, handed in", 0700, false, false, true},
                          {"ours, 0700, named by XDG_RUNTIME_DIR", 0700, false, true, true},
                          {"ours, open to all", 0777, false, false, false},
                          {"a link to a 0700 folder of ours", 0700, true, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString row = QString::number(&c - cases) + u'/';
        const QByteArray stored = "[General]\ntrackDataUsage=false\nappLanguage=ar\n";
        const QString path = tree.write(row + QStringLiteral("d.conf"), stored);
        ASSERT_EQ(QFileInfo(path).size(), stored.size());
        const QString folder = tree.mkdir(row + QStringLiteral("run-real"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        const QString runtime = c.throughLink ? tree.symlink(folder, row + QStringLiteral("run")) : folder;
        Defaults::Environment environment;
        if (!c.fromProcess)
            environment.runtimeFolder = runtime;
        const EnvGuard named("XDG_RUNTIME_DIR", c.fromProcess ? QFile::encodeName(runtime) : QByteArray());
        Log::TestSink sink;

        Defaults d(path, environment);
        d.setBool(QStringLiteral("launchAtLogin"), true);
        if (c.used) {
            EXPECT_EQ(d.boolValue(QStringLiteral("trackDataUsage")), false);
            EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), QStringLiteral("ar"));
            EXPECT_TRUE(defaultsErrors(sink).isEmpty()) << defaultsErrors(sink).join(u'\n').toStdString();
            const Defaults reread(path, environment);
            EXPECT_EQ(reread.boolValue(QStringLiteral("launchAtLogin")), true) << "the change was saved";
            EXPECT_EQ(reread.boolValue(QStringLiteral("trackDataUsage")), false);
        } else {
            // Not the user's alone: as if there were none, and the shared
            // places are full.
            EXPECT_EQ(d.boolValue(QStringLiteral("trackDataUsage")), std::nullopt);
            EXPECT_EQ(defaultsErrors(sink).size(), 2) << defaultsErrors(sink).join(u'\n').toStdString();
        }
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}
