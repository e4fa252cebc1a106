// A cleaning engine the QML tests drive by hand, reachable from QML as the
// singleton FakeCleaningEngine (import Tidewisp.Test). It takes the place of
// the shared engine for the whole test run.
#include "QmlTestHooks.h"

#include "Services/CleanerEngine.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml>

#include <functional>

namespace {

class FakeCleaningEngine : public QObject, public CleanerEngine
{
    Q_OBJECT
    Q_PROPERTY(int scanCount READ scanCount NOTIFY changed)
    Q_PROPERTY(int cleanCount READ cleanCount NOTIFY changed)
    Q_PROPERTY(int cancelCount READ cancelCount NOTIFY changed)
    Q_PROPERTY(bool scanPending READ scanPending NOTIFY changed)
    Q_PROPERTY(bool cleanPending READ cleanPending NOTIFY changed)
    Q_PROPERTY(int lastCleanFileCount READ lastCleanFileCount NOTIFY changed)

public:
    int scanCount() const { return m_scanCount; }
    int cleanCount() const { return m_cleanCount; }
    int cancelCount() const { return m_cancelCount; }
    bool scanPending() const { return bool(m_scanCompletion); }
    bool cleanPending() const { return bool(m_cleanCompletion); }
    int lastCleanFileCount() const { return m_lastCleanFileCount; }

    // Forgets the items and any pending run.
    Q_INVOKABLE void reset()
    {
        m_items.clear();
        m_scanCompletion = nullptr;
        m_cleanProgress = nullptr;
        m_cleanCompletion = nullptr;
        m_scanCount = m_cleanCount = m_cancelCount = m_lastCleanFileCount = 0;
        emit changed();
    }

    // The next scans deliver this item too: `category` is a raw value
    // ("App Cache"); `files` a list of { name, path, size, safety (0 safe,
    // 1 caution, 2 unsafe), detail (optional) }. The item's size is the sum.
    Q_INVOKABLE void addItem(const QString &category, const QVariantList &files)
    {
        QList<CleanableFile> list;
        qint64 total = 0;
        for (const QVariant &v : files) {
            const QVariantMap f = v.toMap();
            std::optional<QString> detail;
            if (f.contains(QStringLiteral("detail")))
                detail = f.value(QStringLiteral("detail")).toString();
            const qint64 size = f.value(QStringLiteral("size")).toLongLong();
            list.append(CleanableFile(f.value(QStringLiteral("name")).toString(), f.value(QStringLiteral("path")).toString(),
                                      size, static_cast<SafetyLevel>(f.value(QStringLiteral("safety")).toInt()), detail));
            total += size;
        }
        m_items.append(CleanableItem(cleanCategoryFromRaw(category).value_or(CleanCategory::SystemCache),
                                     QStringLiteral("/home/user/Library/Caches"), total, list));
    }

    // An item of `count` files of `size` bytes each, all of one safety level.
    Q_INVOKABLE void addGeneratedItem(const QString &category, int count, int safety, qint64 size)
    {
        QList<CleanableFile> list;
        list.reserve(count);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("cache-entry-%1.db").arg(i, 3, 10, QLatin1Char('0'));
            list.append(CleanableFile(name, QStringLiteral("/home/user/Library/Caches/com.example.app/") + name, size,
                                      static_cast<SafetyLevel>(safety)));
        }
        m_items.append(CleanableItem(cleanCategoryFromRaw(category).value_or(CleanCategory::SystemCache),
                                     QStringLiteral("/home/user/Library/Caches"), size * count, list));
    }

    // Delivers the items to the pending scan (on the main thread, as the
    // engine does).
    Q_INVOKABLE void finishScan()
    {
        auto completion = std::move(m_scanCompletion);
        m_scanCompletion = nullptr;
        emit changed();
        if (completion)
            completion(m_items);
    }

    // The pending clean's progress: file `completed` of `total` handled.
    Q_INVOKABLE void reportClean(int completed, int total)
    {
        if (m_cleanProgress)
            m_cleanProgress(completed, total);
    }
    Q_INVOKABLE void finishClean(qint64 bytesFreed) { endClean(CleanResult::success(bytesFreed)); }
    Q_INVOKABLE void failClean(const QString &message)
    {
        endClean(CleanResult::failure(CleanError::deleteFailed(message)));
    }

    void scan(bool, ScanProgress progress, ScanCompletion completion) override
    {
        ++m_scanCount;
        if (progress)
            progress(QStringLiteral("/home/user/Library/Caches"));
        m_scanCompletion = std::move(completion);
        emit changed();
    }
    void cleanFilesProgressive(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &, CleanProgress onProgress,
                               CleanCompletion completion) override
    {
        ++m_cleanCount;
        m_lastCleanFileCount = int(fileIDs.size());
        m_cleanProgress = std::move(onProgress);
        m_cleanCompletion = std::move(completion);
        emit changed();
    }
    void cancelOperation() override
    {
        ++m_cancelCount;
        emit changed();
    }

signals:
    void changed();

private:
    void endClean(const CleanResult &result)
    {
        auto completion = std::move(m_cleanCompletion);
        m_cleanCompletion = nullptr;
        m_cleanProgress = nullptr;
        emit changed();
        if (completion)
            completion(result);
    }

    QList<CleanableItem> m_items;
    ScanCompletion m_scanCompletion;
    CleanProgress m_cleanProgress;
    CleanCompletion m_cleanCompletion;
    int m_scanCount = 0;
    int m_cleanCount = 0;
    int m_cancelCount = 0;
    int m_lastCleanFileCount = 0;
};

// The environment, for the screenshot run (TIDEWISP_SHOTS names the folder).
class TestEnvironment : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString value(const QString &name) const { return qEnvironmentVariable(name.toUtf8().constData()); }
};

FakeCleaningEngine *fake()
{
    static FakeCleaningEngine *engine = new FakeCleaningEngine;
    return engine;
}

const bool registered = QmlTestHooks::addApplicationHook([] {
    CleanerEngine::setCurrentForTesting(fake());
    qmlRegisterSingletonInstance<FakeCleaningEngine>("Tidewisp.Test", 1, 0, "FakeCleaningEngine", fake());
    qmlRegisterSingletonType<TestEnvironment>("Tidewisp.Test", 1, 0, "TestEnvironment",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * { return new TestEnvironment; });
});

} // namespace

#include "FakeCleaningEngine.moc"
