#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <unistd.h>

namespace TestSupport {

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

FixtureTree::FixtureTree()
{
    m_dir.setAutoRemove(true);
}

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

QString FixtureTree::symlink(const QString &target, const QString &relative)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData());
    return full;
}

DeviceNumber fakeMounts(const QStringList &mountPoints)
{
    QList<QByteArray> points;
    for (const QString &point : mountPoints)
        points.append(QFile::encodeName(point));
    DeviceNumber device;
    device.map = [points](const QByteArray &path, dev_t reported) {
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (path == points[i] || path.startsWith(points[i] + '/'))
                return dev_t(reported + 1 + i);
        }
        return reported;
    };
    return device;
}

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QString fixturePath(const QString &relative)
{
    return QDir(qEnvironmentVariable("TIDEWISP_FIXTURES")).filePath(relative);
}

} // namespace TestSupport
