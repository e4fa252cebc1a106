#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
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

CommaLocale::CommaLocale()
    : m_saved(std::setlocale(LC_ALL, nullptr))
{
    if (const char *old = std::getenv("LOCPATH"))
        m_oldLocPath = QByteArray(old);
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            m_active = name;
            break;
        }
    }
    if (m_active.empty()) {
        // A single-byte character map compiles in a fraction of UTF-8's time;
        // the numbers are what matter here.
        const int rc = QProcess::execute(QStringLiteral("localedef"),
                                         {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                          QStringLiteral("ISO-8859-1"), m_store.filePath(QStringLiteral("de_DE.ISO-8859-1"))});
        if (rc == 0 || rc == 1) { // 1: generated with warnings
            qputenv("LOCPATH", m_store.path().toLocal8Bit());
            if (std::setlocale(LC_ALL, "de_DE.ISO-8859-1"))
                m_active = "de_DE.ISO-8859-1";
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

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

QString FixtureTree::fifo(const QString &relative)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    ::mkfifo(QFile::encodeName(full).constData(), 0600);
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

bool returnsWithoutAWriter(const QStringList &fifos, const std::function<void()> &read)
{
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    const bool returned = waitUntil([&] { return done.load(); });
    while (!done) {
        // A reader waiting in open() or read() counts as the FIFO's reader, so
        // a non-blocking open for writing succeeds and closing it ends the read.
        for (const QString &fifo : fifos) {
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
    return QDir(qEnvironmentVariable("TIDEWISP_FIXTURES")).filePath(relative);
}

} // namespace TestSupport
