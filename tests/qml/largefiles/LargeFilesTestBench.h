#pragma once

// What the Large Files page tests give the page (import Tidewisp.Test):
//  - FakeLargeFilesViewModel: the real view model over a search the test
//    drives (files to find, a scan that ends when the test says so), a Trash
//    that refuses the paths the test names, and a reveal that only records.
//  - LargeFilesSandbox: a home of sparse files in a temporary folder and a
//    real view model that searches it with the system's find and moves into
//    that home's own Trash.
#include "Gate.h"
#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml>

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace LargeFilesBench {

// What a fake search finds, and the gate it waits at; shared with the pool
// thread, so it outlives the view model when a search is still waiting.
struct SearchGate
{
    std::mutex mutex;
    int searches = 0;
    qint64 lastMinBytes = 0;
    QList<FoundFile> files;
    Gate gate; // one release() per search allowed to end; open() when closing
};

inline LargeFilesViewModel::Environment fakeEnvironment(const std::shared_ptr<SearchGate> &gate, QStringList *refused,
                                                 QStringList *revealed)
{
    LargeFilesViewModel::Environment env;
    env.search.home.home = QStringLiteral("/nonexistent-home"); // the moves are faked
    env.runSearch = [gate](qint64 minBytes, const LargeFileSearch::Progress &onProgress, const std::atomic<bool> *cancel) {
        QList<FoundFile> files;
        {
            std::lock_guard lock(gate->mutex);
            ++gate->searches;
            gate->lastMinBytes = minBytes;
            files = gate->files;
        }
        onProgress(QStringLiteral("/home/user/Movies/Holiday 2024.mov"), 24);
        gate->gate.pass(cancel);
        return LargeFileSearch::Outcome{files, {}};
    };
    env.moveToTrash = [refused](TrashBatch &, const QString &path) {
        Trash::Result result;
        result.ok = !refused->contains(path);
        if (!result.ok)
            result.error = QStringLiteral("refused by the test");
        return result;
    };
    env.reveal = [revealed](const QString &path) { revealed->append(path); };
    return env;
}

class FakeLargeFilesViewModel : public LargeFilesViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int deleteCalls READ deleteCalls NOTIFY callsChanged)

public:
    explicit FakeLargeFilesViewModel(QObject *parent = nullptr)
        : FakeLargeFilesViewModel(std::make_shared<SearchGate>(), parent)
    {
    }

    ~FakeLargeFilesViewModel() override
    {
        m_gate->gate.open();
    }

    // A file the next searches find; `days` back from a fixed moment.
    Q_INVOKABLE void addFile(const QString &path, double size, int days = 0)
    {
        std::lock_guard lock(m_gate->mutex);
        const QDateTime when = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC).addDays(-days);
        m_gate->files.append(FoundFile(path, qint64(size), when, classify(extensionKey(path))));
    }
    Q_INVOKABLE void clearFiles()
    {
        std::lock_guard lock(m_gate->mutex);
        m_gate->files.clear();
    }
    // Lets the waiting (or the next) search end.
    Q_INVOKABLE void finishScan()
    {
        m_gate->gate.release();
    }
    Q_INVOKABLE int searches() const
    {
        std::lock_guard lock(m_gate->mutex);
        return m_gate->searches;
    }
    Q_INVOKABLE double lastMinBytes() const
    {
        std::lock_guard lock(m_gate->mutex);
        return double(m_gate->lastMinBytes);
    }
    // Moves of `path` to the Trash fail from now on.
    Q_INVOKABLE void refuse(const QString &path) { m_refused.append(path); }

    // Counts the calls, then deletes as the page's view model does.
    Q_INVOKABLE void deleteSelectedFiles()
    {
        ++m_deleteCalls;
        emit callsChanged();
        LargeFilesViewModel::deleteSelectedFiles();
    }

    int deleteCalls() const { return m_deleteCalls; }
    // The paths the page asked to reveal, in order.
    Q_INVOKABLE QStringList revealed() const { return m_revealed; }

signals:
    void callsChanged();

private:
    FakeLargeFilesViewModel(std::shared_ptr<SearchGate> gate, QObject *parent)
        : LargeFilesViewModel(fakeEnvironment(gate, &m_refused, &m_revealed), parent)
        , m_gate(std::move(gate))
    {
    }

    QStringList m_refused;
    QStringList m_revealed;
    std::shared_ptr<SearchGate> m_gate;
    int m_deleteCalls = 0;
};

// A sandboxed home with large sparse files, and view models searching it.
class LargeFilesSandbox : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString home READ home CONSTANT)

public:
    explicit LargeFilesSandbox(QObject *parent = nullptr)
        : QObject(parent)
    {
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/.local/share"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Applications")));
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }

    // A sparse file of `mebibytes` at `relative` under the home, parents made.
    Q_INVOKABLE bool makeFile(const QString &relative, int mebibytes)
    {
        const QString path = home() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::ftruncate(fd, off_t(mebibytes) * LargeFileSearch::kMebibyte) == 0;
        ::close(fd);
        return ok;
    }

    Q_INVOKABLE bool exists(const QString &relative) const { return QFile::exists(home() + QLatin1Char('/') + relative); }
    // Whether the home's Trash holds `name` with its information file.
    Q_INVOKABLE bool inTrash(const QString &name) const
    {
        const QString trash = home() + QStringLiteral("/.local/share/Trash");
        return QFile::exists(trash + QStringLiteral("/files/") + name)
            && QFile::exists(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    }

    // A real view model over this home, owned by the sandbox.
    Q_INVOKABLE LargeFilesViewModel *makeViewModel()
    {
        LargeFilesViewModel::Environment env;
        env.search.home.home = home();
        env.search.applicationsFolder = m_dir.filePath(QStringLiteral("Applications"));
        env.reveal = [](const QString &) {};
        auto *vm = new LargeFilesViewModel(std::move(env), this);
        QQmlEngine::setObjectOwnership(vm, QQmlEngine::CppOwnership);
        return vm;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace LargeFilesBench
