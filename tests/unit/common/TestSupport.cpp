/*
 * Supports the tests. Guards set an environment variable or a comma-decimal locale and restore the
 * previous state when they go. FixtureTree lays out files, links and FIFOs in a temporary folder
 * that is removed automatically, and the fake MountIdentity makes chosen paths look like mounts of
 * their own. The runX functions rerun one test of this binary through runChild, wrapped by
 * prlimit, unshare or setpriv. runChild passes the parent's mount-namespace inode in the
 * environment, and enterPrivateMounts compares it before the child may mount anything. The
 * remaining helpers checksum trees, spin the event loop until a condition holds, and wake readers
 * blocked on FIFOs.
 */
#include "TestSupport.h"

#include "Platform/ChildProcess.h"
#include "Platform/Dispatch.h"
#include "Platform/FileRemoval.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcessEnvironment>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <link.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

// The optional distinguishes an unset variable, which is unset again later, from one that was set
// to any value.
EnvGuard::EnvGuard(const char *name, const QByteArray &value)
    : m_name(name)
{
    if (const char *old = std::getenv(name))
        m_old = QByteArray(old);
    qputenv(name, value);
}

EnvGuard::~EnvGuard()
{
    if (m_old)
        qputenv(m_name.constData(), *m_old);
    else
        qunsetenv(m_name.constData());
}

CommaLocale::CommaLocale()
    : m_saved(std::setlocale(LC_ALL, nullptr))
{
    if (const char *old = std::getenv("LOCPATH"))
        m_oldLocPath = QByteArray(old);
    // The first installed name that setlocale accepts is used.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            m_active = name;
            break;
        }
    }
    if (m_active.empty()) {
        // A single-byte character map compiles in a fraction of UTF-8's time;
        // the numbers are what matter here.
        const ChildProcess::Finished made = ChildProcess::run(
            {QStringLiteral("localedef"),
             {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("ISO-8859-1"),
              m_store.filePath(QStringLiteral("de_DE.ISO-8859-1"))},
             {},
             ChildProcess::Output::Inherited});
        // Exit status 1 means localedef generated the locale with warnings, and it is accepted
        // like 0.
        if (made.exitStatus == 0 || made.exitStatus == 1) { // 1: generated with warnings
            // LOCPATH is set before setlocale so that glibc looks in m_store, where localedef
            // wrote the locale. That folder goes away with the guard.
            qputenv("LOCPATH", m_store.path().toLocal8Bit());
            if (std::setlocale(LC_ALL, "de_DE.ISO-8859-1"))
                m_active = "de_DE.ISO-8859-1";
        }
    }
    // Qt's default becomes German even when no C locale could be set. The test then skips on
    // active().
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The destructor restores Qt's default, the C locale and LOCPATH, each to what it held before the
// constructor.
CommaLocale::~CommaLocale()
{
    QLocale::setDefault(m_oldDefault);
    std::setlocale(LC_ALL, m_saved.c_str());
    if (m_oldLocPath)
        qputenv("LOCPATH", *m_oldLocPath);
    else
        qunsetenv("LOCPATH");
}

FixtureTree::FixtureTree()
{
    m_dir.setAutoRemove(true);
}

// The path is returned even if opening fails; nothing reports the failure.
QString FixtureTree::write(const QString &relative, const QByteArray &content)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return full;
}

QString FixtureTree::mkdir(const QString &relative)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(full);
    return full;
}

// The link stores `target` verbatim, and a failed symlink call goes unreported.
QString FixtureTree::symlink(const QString &target, const QString &relative)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData());
    return full;
}

QString FixtureTree::fifo(const QString &relative)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    ::mkfifo(QFile::encodeName(full).constData(), 0600);
    return full;
}

MountIdentity countedMountReads(int &reads)
{
    MountIdentity mounts;
    // The lambda holds `reads` by reference, which is why the counter must outlive every use of
    // the returned mounts.
    mounts.mountInfo = [&reads] {
        ++reads;
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
    };
    return mounts;
}

MountIdentity fakeMounts(const QStringList &mountPoints)
{
    // Far above any id the kernel hands out.
    constexpr MountIdentity::Id kFirstFake = MountIdentity::Id(1) << 40;
    QList<QByteArray> spelled;
    QList<QByteArray> canonical;
    for (const QString &point : mountPoints) {
        const QByteArray bytes = QFile::encodeName(QDir::cleanPath(point));
        spelled.append(bytes);
        // canonicalPath failing, for example on a missing path, leaves the spelled form in place.
        canonical.append(MountIdentity::canonicalPath(bytes).value_or(bytes));
    }
    MountIdentity mounts;
    mounts.map = [spelled, canonical](const QByteArray &path, MountIdentity::Id found) {
        // The deepest point wins, as the mount on top would.
        qsizetype best = -1;
        qsizetype length = -1;
        for (qsizetype i = 0; i < spelled.size(); ++i) {
            for (const QByteArray &point : {spelled[i], canonical[i]}) {
                if (MountTable::isAtOrBelow(path, point) && point.size() > length) {
                    best = i;
                    length = point.size();
                }
            }
        }
        return best < 0 ? found : kFirstFake + MountIdentity::Id(best);
    };
    mounts.mountInfo = [canonical] {
        QFile real(QStringLiteral("/proc/self/mountinfo"));
        QByteArray table = real.open(QIODevice::ReadOnly) ? real.readAll() : QByteArray();
        for (qsizetype i = 0; i < canonical.size(); ++i) {
            QByteArray escaped;
            for (const char c : canonical[i]) {
                // The mount point is escaped the way mountinfo does it, as a backslash and three
                // octal digits. For example, a space (32) becomes \040.
                if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
                    escaped += '\\' + QByteArray::number(int(uchar(c)), 8).rightJustified(3, '0');
                else
                    escaped += c;
            }
            // The fields are: id, parent 1, device 0:0, root /, mount point, options rw, the "-"
            // separator, type, source and super options.
            table += QByteArray::number(kFirstFake + MountIdentity::Id(i)) + " 1 0:0 / " + escaped
                     + " rw - fake fake rw\n";
        }
        return table;
    };
    return mounts;
}

bool ChildRun::passedOne() const
{
    return status == 0 && output.contains("[  PASSED  ] 1 test.");
}

namespace {

// The inode of /proc/self/ns/mnt identifies the mount namespace; 0 when it cannot be read.
ino_t mountNamespace()
{
    struct stat st = {};
    return ::stat("/proc/self/ns/mnt", &st) == 0 ? st.st_ino : 0;
}

// With no wrapper, the binary runs directly; otherwise the binary becomes the wrapper's argument.
// The filter and the flag for disabled tests let a DISABLED_ test run alone.
ChildRun runChild(QString program, QStringList arguments, const QString &test,
                  const QList<std::pair<QString, QString>> &variables = {}, QString binary = {})
{
    if (binary.isEmpty())
        binary = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        program = binary;
    else
        arguments << binary;
    arguments << QStringLiteral("--gtest_filter=") + test << QStringLiteral("--gtest_also_run_disabled_tests");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // enterPrivateMounts reads this value to tell whether the child really sits in another
    // namespace.
    env.insert(QStringLiteral("TIDEWISP_PARENT_MOUNT_NS"), QString::number(qulonglong(mountNamespace())));
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    const ChildProcess::Finished finished =
        ChildProcess::run({program, arguments, env, ChildProcess::Output::CapturedWithErrors});
    ChildRun run;
    // If the child could not start, status stays -1 and the output carries the error text.
    if (!finished.started) {
        run.output = finished.error.toUtf8();
        return run;
    }
    run.output = finished.output;
    run.status = finished.exitStatus;
    return run;
}

// Whether the user that `asUser` (setpriv's arguments) drops to may run `path`.
bool userCanRun(const QStringList &asUser, const QString &path)
{
    // `test -x` is run as the user, so the kernel decides whether every folder above the path can
    // be entered.
    const ChildProcess::Finished probe = ChildProcess::run(
        {QStringLiteral("setpriv"), asUser + QStringList{QStringLiteral("test"), QStringLiteral("-x"), path},
         QProcessEnvironment::systemEnvironment(), ChildProcess::Output::CapturedWithErrors});
    return probe.started && probe.exitStatus == 0;
}

// The shared objects this process loaded from outside the system's folders
// (the build tree's runtimes).
QStringList ownLibraries()
{
    QStringList found;
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *out) {
            // Entries without an absolute path are skipped, such as the main program's empty name.
            // Returning 0 keeps the iteration going.
            const QString name = QFile::decodeName(info->dlpi_name ? info->dlpi_name : "");
            static const QStringList system{QStringLiteral("/usr/"), QStringLiteral("/lib/"), QStringLiteral("/lib64/"),
                                            QStringLiteral("/lib32/")};
            if (name.startsWith(u'/') && std::none_of(system.begin(), system.end(), [&](const QString &prefix) {
                    return name.startsWith(prefix);
                }))
                static_cast<QStringList *>(out)->append(name);
            return 0;
        },
        &found);
    return found;
}

// Puts `file` at `target`: a hard link where both share a file system (no
// copy of a runtime hundreds of megabytes large), else a copy.
bool placeFile(const QString &file, const QString &target)
{
    // A hard link fails across file systems, and a copy is made then.
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0
           || QFile::copy(file, target);
}

// A copy of this binary, and of the libraries it loaded from the build tree,
// in a new folder under the machine's shared temporary folder, which every
// user may enter: for a build tree below a folder closed to others. Returns
// the folder (its binary beside a lib/ folder), or "" with `error` set.
QString stageReachableCopy(QString *error)
{
    QByteArray folder("/tmp/tidewisp-as-user-XXXXXX");
    // 0711 lets other users enter the folder without listing it.
    if (!::mkdtemp(folder.data()) || ::chmod(folder.constData(), 0711) != 0) {
        *error =
            QStringLiteral("cannot make a folder under /tmp: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const QString staged = QFile::decodeName(folder);
    const QString binary = QCoreApplication::applicationFilePath();
    const QString lib = staged + QStringLiteral("/lib");
    // Once any placement fails, the remaining libraries are skipped and the whole folder is
    // removed.
    bool placed = QDir().mkpath(lib) && ::chmod(QFile::encodeName(lib).constData(), 0711) == 0
                  && placeFile(binary, staged + u'/' + QFileInfo(binary).fileName());
    for (const QString &library : ownLibraries()) {
        if (placed)
            placed = placeFile(library, lib + u'/' + QFileInfo(library).fileName());
    }
    if (!placed) {
        *error = QStringLiteral("cannot copy the test binary and its libraries to %1").arg(staged);
        FileRemoval::removePath(staged, nullptr);
        return {};
    }
    return staged;
}

// Whether this run is CI's, where a test that cannot run is a failure.
bool underCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace

ChildRun runAlone(const QString &test)
{
    return runChild({}, {}, test);
}

ChildRun runWithStackLimit(const QString &test, qint64 bytes)
{
    // prlimit --stack sets both the soft and the hard limit.
    return runChild(QStringLiteral("prlimit"), {QStringLiteral("--stack=%1").arg(bytes), QStringLiteral("--")}, test);
}

ChildRun runInPrivateMounts(const QString &test)
{
    // The -r option adds a user namespace that maps this user to root, so the child may mount
    // without real rights.
    return runChild(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("--")}, test);
}

ChildRun runInPrivateMountsAsRoot(const QString &test)
{
    return runChild(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("--")}, test);
}

bool enterPrivateMounts()
{
    const QByteArray parent = qgetenv("TIDEWISP_PARENT_MOUNT_NS");
    const ino_t own = mountNamespace();
    // This returns false for a process not started by runChild, an unreadable namespace, or the
    // parent's own namespace, so a test run directly never mounts in the real one.
    if (parent.isEmpty() || own == 0 || parent.toULongLong() == qulonglong(own))
        return false;
    // The change is recursive and private, so no mount made later propagates back to the parent's
    // namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

ChildRun runAsUser(const QString &test, uint id)
{
    const QStringList asUser{QStringLiteral("--reuid=%1").arg(id), QStringLiteral("--regid=%1").arg(id),
                             QStringLiteral("--clear-groups"), QStringLiteral("--")};
    ChildRun run;
    // The caller's temporary folder may be closed to the user (a TMPDIR of
    // 0700), so the child gets one of its own beside the test's other
    // folders: in the build tree, which it must reach anyway to run at all.
    QString sandbox = qEnvironmentVariable("TIDEWISP_TEST_SANDBOX");
    if (sandbox.isEmpty())
        sandbox = QCoreApplication::applicationDirPath();
    QString binary = QCoreApplication::applicationFilePath();
    QList<std::pair<QString, QString>> variables;
    QString staged;
    // Outside CI, the run returns with unreachable set and status -1, and the caller skips.
    if (!userCanRun(asUser, binary)) {
        run.unreachable =
            QStringLiteral("user %1 cannot run %2: a folder above it is closed to others").arg(id).arg(binary);
        if (!underCi())
            return run;
        // CI runs every test: the child runs a copy it can reach instead, with
        // its temporary folder beside it.
        QString error;
        staged = stageReachableCopy(&error);
        if (staged.isEmpty()) {
            ADD_FAILURE() << "under CI the test must run: " << error.toStdString();
            return run;
        }
        binary = staged + u'/' + QFileInfo(binary).fileName();
        sandbox = staged;
        // The copied binary finds the copied libraries through this variable.
        variables.append({QStringLiteral("LD_LIBRARY_PATH"), staged + QStringLiteral("/lib")});
        if (!userCanRun(asUser, binary)) {
            ADD_FAILURE() << "under CI the test must run, but user " << id
                          << " cannot run its copy either: " << binary.toStdString();
            FileRemoval::removePath(staged, nullptr);
            return run;
        }
        run.unreachable.clear();
    }
    QByteArray folder = QFile::encodeName(sandbox + QStringLiteral("/as-user-XXXXXX"));
    // chown to `id` needs root rights. On any failure the error is put in output and status stays
    // -1.
    if (!::mkdtemp(folder.data()) || ::chown(folder.constData(), id, id) != 0 || ::chmod(folder.constData(), 0700) != 0) {
        run.output = "cannot make the user's temporary folder " + folder + ": " + std::strerror(errno);
    } else {
        variables.append({QStringLiteral("TMPDIR"), QFile::decodeName(folder)});
        run = runChild(QStringLiteral("setpriv"), asUser, test, variables, binary);
        // The user's folder is removed after the child exits; the staged copy is removed below.
        FileRemoval::removePath(folder, nullptr);
    }
    if (!staged.isEmpty())
        FileRemoval::removePath(staged, nullptr);
    return run;
}

QByteArray treeChecksum(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    // Sorting makes the hash independent of the iteration order. Paths are hashed relative to
    // `folder`, so the same tree at another location gives the same value.
    entries.sort();
    for (const QString &path : entries) {
        struct stat st = {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        hash.addData(QFile::encodeName(path.mid(folder.size())));
        hash.addData(QByteArray::number(uint(st.st_mode)));
        // A link contributes its target string and is not followed. Entries other than links and
        // regular files contribute only their name and mode.
        if (S_ISLNK(st.st_mode)) {
            hash.addData(QFile::encodeName(QFile::symLinkTarget(path)));
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(&file);
        }
    }
    return hash.result().toHex();
}

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The condition is checked first, so one that already holds returns true even with a zero
    // timeout.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool mainPostsDelivered(std::chrono::milliseconds timeout)
{
    // Posts to one receiver are delivered in posting order, so a marker posted
    // now runs after everything already waiting.
    auto reached = std::make_shared<bool>(false);
    Dispatch::main([reached] { *reached = true; });
    return waitUntil([&] { return *reached; }, timeout);
}

bool returnsWithoutAWriter(const QStringList &fifos, const std::function<void()> &read)
{
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    // The result is taken after waitUntil's default timeout, before any FIFO is touched.
    const bool returned = waitUntil([&] { return done.load(); });
    while (!done) {
        // A reader waiting in open() or read() counts as the FIFO's reader, so
        // a non-blocking open for writing succeeds and closing it ends the read.
        for (const QString &fifo : fifos) {
            // With no reader this open fails with ENXIO, so the loop retries every 10 ms until the
            // read thread has finished.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        QThread::msleep(10);
    }
    reader.join();
    return returned;
}

QString fixturePath(const QString &relative)
{
    // With TIDEWISP_FIXTURES unset, the path resolves against the current folder.
    return QDir(qEnvironmentVariable("TIDEWISP_FIXTURES")).filePath(relative);
}

bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace TestSupport
