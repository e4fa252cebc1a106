// The Smart Clean QML tests drive the page against a fake engine that the
// test plays from QML through the `FakeCleaner` singleton.

#include "../../unit/smartclean/FakeCleanerEngine.h"
#include "QmlTestHooks.h"

#include "Models/Models.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml>

namespace {

// Exposes a FakeCleanerEngine's recorded requests to QML as properties. Calls that change a count
// or a pending run emit changed so bindings re-read them; the report calls leave the counts alone
// and emit nothing.
class FakeCleanerControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int scanCount READ scanCount NOTIFY changed)
    Q_PROPERTY(int cleanCount READ cleanCount NOTIFY changed)
    Q_PROPERTY(int cancelCount READ cancelCount NOTIFY changed)
    Q_PROPERTY(bool lastIncludeBrowserData READ lastIncludeBrowserData NOTIFY changed)
    Q_PROPERTY(int lastCleanFileCount READ lastCleanFileCount NOTIFY changed)

public:
    int scanCount() const { return int(engine.scans.size()); }
    int cleanCount() const { return int(engine.cleans.size()); }
    int cancelCount() const { return engine.cancelCount; }
    // False before any scan has started; otherwise it is the browser-data flag carried by the most
    // recent scan request.
    bool lastIncludeBrowserData() const { return !engine.scans.isEmpty() && engine.scans.last().includeBrowserData; }
    // Zero until a clean is requested; otherwise the number of file IDs in the most recent clean
    // request.
    int lastCleanFileCount() const { return engine.cleans.isEmpty() ? 0 : int(engine.cleans.last().fileIDs.size()); }

    // Forgets every request (the engine stays in place).
    Q_INVOKABLE void reset()
    {
        // Clears only the engine's records, not the engine itself, so the same FakeCleanerEngine
        // object keeps serving the view models that already hold it.
        engine.scans.clear();
        engine.cleans.clear();
        engine.cancelCount = 0;
        // Without this signal, QML bindings would keep showing the old counts after a reset.
        emit changed();
    }

    // Progress text of scan `run` (-1: the latest), from a worker thread.
    Q_INVOKABLE void reportScanPath(const QString &text, int run = -1) { engine.reportScanPath(text, run); }

    // Ends scan `run` with items described as
    //     [{ category: "Logs", files: [{ name: "a.log", size: 300, safety: "safe" }, ...] }, ...]
    // with safety "safe", "caution" or "unsafe".
    Q_INVOKABLE void finishScan(const QVariantList &items, int run = -1)
    {
        // The item descriptions are converted before the engine delivers them, and changed is
        // emitted only after engine.finishScan returns.
        engine.finishScan(makeItems(items), run);
        emit changed();
    }

    Q_INVOKABLE void reportClean(int completed, int total, int run = -1) { engine.reportClean(completed, total, run); }
    // QML numbers arrive as doubles, so the byte count is truncated to qint64; for example, 1536.7
    // becomes 1536.
    Q_INVOKABLE void finishClean(double bytes, int run = -1) { engine.finishClean(CleanResult::success(qint64(bytes)), run); }
    Q_INVOKABLE void failClean(const QString &text, int run = -1)
    {
        engine.finishClean(CleanResult::failure(CleanError::deleteFailed(text)), run);
    }

signals:
    void changed();

private:
    // Each map becomes one CleanableItem whose size is the sum of its files. For example, files of
    // 300 and 200 bytes give an item of 500. A missing safety value, or any string other than
    // "unsafe" or "caution", counts as Safe. Each file path is "/fixture/" followed by its name.
    static QList<CleanableItem> makeItems(const QVariantList &items)
    {
        QList<CleanableItem> out;
        for (const QVariant &v : items) {
            const QVariantMap m = v.toMap();
            QList<CleanableFile> files;
            qint64 total = 0;
            for (const QVariant &f : m.value(QStringLiteral("files")).toList()) {
                const QVariantMap fm = f.toMap();
                const QString safety = fm.value(QStringLiteral("safety"), QStringLiteral("safe")).toString();
                const SafetyLevel level = safety == QLatin1String("unsafe")    ? SafetyLevel::Unsafe
                                          : safety == QLatin1String("caution") ? SafetyLevel::Caution
                                                                               : SafetyLevel::Safe;
                const QString name = fm.value(QStringLiteral("name")).toString();
                const qint64 size = fm.value(QStringLiteral("size")).toLongLong();
                files.append(CleanableFile(name, QStringLiteral("/fixture/") + name, size, level));
                total += size;
            }
            // A missing category reads as "Logs", and a raw value that cleanCategoryFromRaw does
            // not recognise also falls back to Logs.
            const CleanCategory category =
                cleanCategoryFromRaw(m.value(QStringLiteral("category"), QStringLiteral("Logs")).toString())
                    .value_or(CleanCategory::Logs);
            out.append(CleanableItem(category, QStringLiteral("/fixture"), total, files));
        }
        return out;
    }

public:
    FakeCleanerEngine engine; // in place of the shared engine while it lives
};

// Nothing is registered until the application hooks run. The factory's static pointer hands one
// control to every QML engine that asks. CppOwnership keeps any engine from deleting it, so counts
// carry over between engines until reset() is called.
const bool registered = QmlTestHooks::addApplicationHook([] {
    qmlRegisterSingletonType<FakeCleanerControl>("Tidewisp.Test", 1, 0, "FakeCleaner",
                                                 [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                     static FakeCleanerControl *control = new FakeCleanerControl;
                                                     QQmlEngine::setObjectOwnership(control, QQmlEngine::CppOwnership);
                                                     return control;
                                                 });
});

} // namespace

#include "FakeCleanerHooks.moc"
