#pragma once

// A cleaning engine the QML tests play by hand, reachable from QML as the
// singleton FakeCleaner (import Tidewisp.Test). Every QML test binary has the
// type; a fake is made for each QML engine, and becomes that engine's
// cleaning engine (its AppEnvironment), when a test first touches
// FakeCleaner. Engines that never do keep the real engine.

#include "FakeCleanerEngine.h"

#include "Platform/Desktop/EngineEnvironment.h"

#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"
#include "Models/Models.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml>

namespace FakeCleanerBench {

class FakeCleanerControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int scanCount READ scanCount NOTIFY changed)
    Q_PROPERTY(int cleanCount READ cleanCount NOTIFY changed)
    Q_PROPERTY(int cancelCount READ cancelCount NOTIFY changed)
    Q_PROPERTY(bool scanPending READ scanPending NOTIFY changed)
    Q_PROPERTY(bool cleanPending READ cleanPending NOTIFY changed)
    Q_PROPERTY(bool lastIncludeBrowserData READ lastIncludeBrowserData NOTIFY changed)
    Q_PROPERTY(int lastCleanFileCount READ lastCleanFileCount NOTIFY changed)

public:
    int scanCount() const { return int(engine.scans.size()); }
    int cleanCount() const { return int(engine.cleans.size()); }
    int cancelCount() const { return engine.cancelCount; }
    // Whether the latest scan (clean) has not been finished yet.
    bool scanPending() const { return !engine.scans.isEmpty() && !m_finishedScans.contains(engine.scans.size() - 1); }
    bool cleanPending() const { return !engine.cleans.isEmpty() && !m_finishedCleans.contains(engine.cleans.size() - 1); }
    bool lastIncludeBrowserData() const { return !engine.scans.isEmpty() && engine.scans.last().includeBrowserData; }
    int lastCleanFileCount() const { return engine.cleans.isEmpty() ? 0 : int(engine.cleans.last().fileIDs.size()); }

    // Forgets every request and every item added (the fake stays in place).
    Q_INVOKABLE void reset()
    {
        engine.scans.clear();
        engine.cleans.clear();
        engine.cancelCount = 0;
        m_finishedScans.clear();
        m_finishedCleans.clear();
        m_items.clear();
        emit changed();
    }

    // Scans finished with finishScan() deliver this item too: `category` is a
    // raw value ("App Cache"); `files` a list of { name, path, size, safety,
    // detail }, safety being a SafetyLevel number or "safe"/"caution"/"unsafe"
    // (default safe), path defaulting to "/fixture/<name>", detail optional.
    // The item's size is the sum of its files.
    Q_INVOKABLE void addItem(const QString &category, const QVariantList &files)
    {
        m_items.append(makeItem(category, files, CleanCategory::SystemCache, QStringLiteral("/home/user/Library/Caches")));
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

    // Progress text of scan `run` (-1: the latest), from a worker thread.
    Q_INVOKABLE void reportScanPath(const QString &text, int run = -1)
    {
        if (hasRun(engine.scans.size(), run, "scan"))
            engine.reportScanPath(text, run);
    }

    // Ends the latest scan with the items added by addItem/addGeneratedItem.
    Q_INVOKABLE void finishScan() { endScan(m_items, -1); }
    // Ends scan `run` with items described as
    //     [{ category: "Logs", files: [{ name: "a.log", size: 300, safety: "safe" }, ...] }, ...]
    // (files as addItem takes them; category defaults to "Logs").
    Q_INVOKABLE void finishScan(const QVariantList &items, int run = -1)
    {
        QList<CleanableItem> list;
        for (const QVariant &v : items) {
            const QVariantMap m = v.toMap();
            list.append(makeItem(m.value(QStringLiteral("category"), QStringLiteral("Logs")).toString(),
                                 m.value(QStringLiteral("files")).toList(), CleanCategory::Logs,
                                 QStringLiteral("/fixture")));
        }
        endScan(list, run);
    }

    // The progress of clean `run` (-1: the latest), from a worker thread.
    Q_INVOKABLE void reportClean(int completed, int total, int run = -1)
    {
        if (hasRun(engine.cleans.size(), run, "clean"))
            engine.reportClean(completed, total, run);
    }
    Q_INVOKABLE void finishClean(double bytes, int run = -1) { endClean(CleanResult::success(qint64(bytes)), run); }
    Q_INVOKABLE void failClean(const QString &text, int run = -1)
    {
        endClean(CleanResult::failure(CleanError::deleteFailed(text)), run);
    }

signals:
    void changed();

private:
    // A wrong run index is the test's mistake: say so instead of crashing the
    // whole binary on an out-of-range access.
    static bool hasRun(qsizetype count, int run, const char *what)
    {
        const qsizetype index = run < 0 ? count - 1 : run;
        if (index >= 0 && index < count)
            return true;
        qWarning("FakeCleaner: no %s run %d (%d started)", what, run, int(count));
        return false;
    }

    void endScan(const QList<CleanableItem> &items, int run)
    {
        if (!hasRun(engine.scans.size(), run, "scan"))
            return;
        m_finishedScans.insert(run < 0 ? engine.scans.size() - 1 : run);
        emit changed();
        engine.finishScan(items, run);
    }

    void endClean(const CleanResult &result, int run)
    {
        if (!hasRun(engine.cleans.size(), run, "clean"))
            return;
        m_finishedCleans.insert(run < 0 ? engine.cleans.size() - 1 : run);
        emit changed();
        engine.finishClean(result, run);
    }

    static SafetyLevel safetyOf(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            return s == QLatin1String("unsafe")    ? SafetyLevel::Unsafe
                   : s == QLatin1String("caution") ? SafetyLevel::Caution
                                                   : SafetyLevel::Safe;
        }
        return v.isValid() ? static_cast<SafetyLevel>(v.toInt()) : SafetyLevel::Safe;
    }

    static CleanableItem makeItem(const QString &category, const QVariantList &files, CleanCategory fallback,
                                  const QString &root)
    {
        QList<CleanableFile> list;
        qint64 total = 0;
        for (const QVariant &v : files) {
            const QVariantMap f = v.toMap();
            const QString name = f.value(QStringLiteral("name")).toString();
            const QString path = f.value(QStringLiteral("path"), QStringLiteral("/fixture/") + name).toString();
            std::optional<QString> detail;
            if (f.contains(QStringLiteral("detail")))
                detail = f.value(QStringLiteral("detail")).toString();
            const qint64 size = f.value(QStringLiteral("size")).toLongLong();
            list.append(CleanableFile(name, path, size, safetyOf(f.value(QStringLiteral("safety"))), detail));
            total += size;
        }
        return CleanableItem(cleanCategoryFromRaw(category).value_or(fallback), root, total, list);
    }

    QList<CleanableItem> m_items;
    QSet<qsizetype> m_finishedScans;
    QSet<qsizetype> m_finishedCleans;

public:
    FakeCleanerEngine engine; // the cleaning engine of the QML engine that made this fake
};

// QML's FakeCleaner: a fresh fake for each engine that asks (the engine owns
// it), which becomes that engine's cleaning engine from then on. Declared
// apart from the class so that QML goes through this factory: Qt 6.4 would
// build a default-constructible singleton itself. Main thread.
struct FakeCleanerForeign
{
    Q_GADGET
    QML_FOREIGN(FakeCleanerControl)
    QML_NAMED_ELEMENT(FakeCleaner)
    QML_SINGLETON

public:
    static FakeCleanerControl *create(QQmlEngine *qml, QJSEngine *)
    {
        auto *control = new FakeCleanerControl;
        if (qml) {
            AppEnvironment environment = EngineEnvironment::of(qml);
            environment.cleaner = &control->engine;
            EngineEnvironment::install(*qml, environment);
        }
        return control;
    }
};

} // namespace FakeCleanerBench
