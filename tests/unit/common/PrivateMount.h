#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace TestSupport {

// A mount made in a child's private mount namespace (enterPrivateMounts()
// first), taken off again when the guard goes: declare it after the fixture
// trees it joins, so that it is gone before they are deleted (a tree deleted
// with a bind mount in it would empty the mount's source).
class PrivateMount
{
public:
    // A bind mount of `source` at `target` (a folder, or a file over a file).
    static PrivateMount bind(const QString &source, const QString &target)
    {
        return PrivateMount(target, ::mount(QFile::encodeName(source).constData(),
                                            QFile::encodeName(target).constData(), nullptr, MS_BIND, nullptr) == 0);
    }
    // A fresh tmpfs at `target`, with the mount options `options`.
    static PrivateMount tmpfs(const QString &target, const char *options = "size=16m")
    {
        return PrivateMount(target,
                            ::mount("tidewisp-test", QFile::encodeName(target).constData(), "tmpfs", 0, options) == 0);
    }

    PrivateMount(PrivateMount &&other) noexcept : m_target(other.m_target), m_mounted(other.m_mounted)
    {
        other.m_mounted = false;
    }
    PrivateMount(const PrivateMount &) = delete;
    PrivateMount &operator=(const PrivateMount &) = delete;
    ~PrivateMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
    }

    bool ok() const { return m_mounted; }

private:
    PrivateMount(QString target, bool mounted) : m_target(std::move(target)), m_mounted(mounted) {}

    QString m_target;
    bool m_mounted = false;
};

} // namespace TestSupport
