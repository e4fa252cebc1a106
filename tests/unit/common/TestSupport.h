#pragma once

#include "Platform/MountIdentity.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace TestSupport {

// Sets an environment variable for the life of the guard, then restores it.
class EnvGuard
{
public:
    EnvGuard(const char *name, const QByteArray &value);
    ~EnvGuard();
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

// Makes a comma-decimal locale (German where it can) the process's C locale
// and Qt's default locale for the life of the guard, generating one with
// localedef when the machine has none installed; then restores both.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;
    // The locale's name, empty when none could be made (skip the test then).
    const std::string &active() const { return m_active; }

private:
    QTemporaryDir m_store;
    std::string m_saved;
    std::string m_active;
    std::optional<QByteArray> m_oldLocPath;
    QLocale m_oldDefault;
};

// A temporary folder with helpers to lay out fixture trees in it.
class FixtureTree
{
public:
    FixtureTree();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    // Writes a file (parents created) and returns its full path.
    QString write(const QString &relative, const QByteArray &content = {});
    // Makes a folder (parents created) and returns its full path.
    QString mkdir(const QString &relative);
    // Makes a symbolic link at `relative` pointing at `target` (taken as is).
    QString symlink(const QString &target, const QString &relative);
    // Makes a FIFO (parents created) and returns its full path.
    QString fifo(const QString &relative);

private:
    QTemporaryDir m_dir;
};

// Mounts under which each of `mountPoints` (and everything below it) stands
// for a mount of its own, as if something were mounted there: each gets an
// id of its own (as spelled, and with its folder's links resolved), and the
// mount table is the real one with a line for each added, escapes and all.
MountIdentity fakeMounts(const QStringList &mountPoints);

// The system's mounts, with every reading of the mount table (the real
// /proc/self/mountinfo) counted in `reads`, which must outlive its use.
MountIdentity countedMountReads(int &reads);

// What a child run of this test binary gave: its exit status (-1 when it
// could not start or crashed) and its merged output. Children start through
// ChildProcess (posix_spawn), never QProcess: Qt 6.4 runs code of ours in a
// child that still shares this process's memory, which corrupts the thread
// sanitizer's records of this process for every later test.
struct ChildRun
{
    int status = -1;
    QByteArray output;
    // runAsUser only: why the user could not run this binary at all (empty
    // when it could); the caller skips with it rather than fails (under CI,
    // runAsUser has failed the test already).
    QString unreachable;
    // True when the child ran exactly one test and it passed.
    bool passedOne() const;
};

// Runs the one test `test` ("Suite.DISABLED_Name") of this binary again in a
// child of its own, from a fresh start (its own main(), no thread of this
// process). Blocks.
ChildRun runAlone(const QString &test);

// runAlone with the child's stack limit (RLIMIT_STACK, soft and hard) at
// `bytes`: its main thread, and every thread made without a size of its own
// (the pools' workers), get that much stack and no more. Blocks.
ChildRun runWithStackLimit(const QString &test, qint64 bytes);

// Runs the one test `test` ("Suite.DISABLED_Name") of this binary again in a
// child under `unshare -rm`: a mount namespace of its own (with a user
// namespace), so that what it mounts never reaches the machine. The child
// must call enterPrivateMounts() before it mounts anything. Blocks.
ChildRun runInPrivateMounts(const QString &test);

// Runs the one test `test` of this binary again in a child under plain
// `unshare -m`: a mount namespace of its own without a user namespace, so the
// child keeps the real root's rights (it can give files to other user ids,
// which a user namespace maps to nobody). Only for a test that runs as root
// (check before calling). The child must call enterPrivateMounts() before it
// mounts anything. Blocks.
ChildRun runInPrivateMountsAsRoot(const QString &test);

// In such a child: true when this process's mount namespace is not the one
// its parent test ran in, after making "/" private (MS_REC | MS_PRIVATE) so
// that no mount propagates out. False (and nothing is changed) otherwise:
// the caller must then mount nothing.
bool enterPrivateMounts();

// Runs the one test `test` of this binary again in a child that has dropped
// to the user and group `id` (setpriv, groups cleared), where permissions
// hold as they do for a user. The child's TMPDIR is a folder of its own (the
// user's, 0700) in the test's sandbox (TIDEWISP_TEST_SANDBOX, else the
// binary's folder), removed afterwards, so whatever TMPDIR the caller has
// does not matter. When the user cannot reach the binary (a folder above
// the build tree closed to others), `unreachable` says so:
//     if (!run.unreachable.isEmpty()) GTEST_SKIP() << run.unreachable.toStdString();
// Under CI (CI=true), where every test must run, the child runs a copy of
// the binary and of the build tree's libraries it loaded instead, in a
// folder under /tmp that it reaches (removed afterwards); when even that
// fails, the test has failed (and `unreachable` is set). Blocks.
ChildRun runAsUser(const QString &test, uint id = 65534);

// A checksum of every entry below `folder` (names, kinds, modes, contents,
// link targets), to show that a tree outside what was removed is unchanged.
QByteArray treeChecksum(const QString &folder);


// Spins the Qt event loop until `done` is true or the timeout passes.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Returns true once every post to the main thread made before the call
// (Dispatch::main, a Handoff, a queued call to an object living there) has
// run, false when they did not within the timeout. Main thread only. Use it
// to see that something did not happen: "nothing arrived" is then a fact, not
// a nap.
bool mainPostsDelivered(std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs `read` on a thread of its own and tells whether it returned without
// anyone writing to `fifos`. A read that waits on one is woken after the
// wait of waitUntil (each FIFO opened for writing and closed, so the reader
// sees end of file) and then gives false: a faulty reader fails the test
// instead of hanging it.
bool returnsWithoutAWriter(const QStringList &fifos, const std::function<void()> &read);

// Path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

// Whether `path` names an entry, a link counting as itself (never followed).
// Any thread; touches nothing.
bool entryExists(const QString &path);

} // namespace TestSupport
