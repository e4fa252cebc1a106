#pragma once

#include "Platform/DeviceNumber.h"

#include <QByteArray>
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

private:
    QTemporaryDir m_dir;
};

// A device map under which each of `mountPoints` (and everything below it)
// stands for a file system of its own, as if something were mounted there.
DeviceNumber fakeMounts(const QStringList &mountPoints);

// Makes a comma-decimal German locale the process's C locale for the guard's
// life, then restores the old one. Without one installed, it makes one with
// localedef once and keeps it in the build tree for later runs and other
// test binaries. active() is false when neither works (skip the test).
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;
    bool active() const { return m_active; }

private:
    std::string m_saved;
    QByteArray m_oldLocPath;
    bool m_active = false;
};

// Spins the Qt event loop until `done` is true or the timeout passes.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

} // namespace TestSupport
