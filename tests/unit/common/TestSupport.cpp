#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <clocale>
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

CommaLocale::CommaLocale()
    : m_saved(std::setlocale(LC_ALL, nullptr))
    , m_oldLocPath(qgetenv("LOCPATH"))
{
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            m_active = true;
            return;
        }
    }
    const QString cache = QCoreApplication::applicationDirPath() + QStringLiteral("/locale-cache");
    const QString made = cache + QStringLiteral("/de_DE.UTF-8");
    if (!QFileInfo::exists(made)) {
        // Made aside and renamed into place, so a binary running at the same
        // time never sees half a locale.
        QDir().mkpath(cache);
        QTemporaryDir aside(cache + QStringLiteral("/making-XXXXXX"));
        const QString target = aside.filePath(QStringLiteral("de_DE.UTF-8"));
        const int rc = QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                                     QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
        if (rc != 0 && rc != 1) // 1: made with warnings
            return;
        QDir().rename(target, made); // another binary may have won: its copy serves
    }
    qputenv("LOCPATH", QFile::encodeName(cache));
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, m_saved.c_str());
    if (m_oldLocPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", m_oldLocPath);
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
