#pragma once

#include "Platform/DeviceNumber.h"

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

// A device map under which each of `mountPoints` (and everything below it)
// stands for a file system of its own, as if something were mounted there.
DeviceNumber fakeMounts(const QStringList &mountPoints);


// Spins the Qt event loop until `done` is true or the timeout passes.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs `read` on a thread of its own and tells whether it returned without
// anyone writing to `fifos`. A read that waits on one is woken after the
// wait of waitUntil (each FIFO opened for writing and closed, so the reader
// sees end of file) and then gives false: a faulty reader fails the test
// instead of hanging it.
bool returnsWithoutAWriter(const QStringList &fifos, const std::function<void()> &read);

// Path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

} // namespace TestSupport
