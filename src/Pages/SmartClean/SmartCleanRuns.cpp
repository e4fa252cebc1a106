#include "Pages/SmartClean/SmartCleanRuns.h"

#include "Services/Cleaner/CleanerEngine.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

SmartCleanRuns::SmartCleanRuns(Engine engine, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_back(this)
{
}

void SmartCleanRuns::scan(bool includeBrowserData, ScanPath onPath, ScanEnd onEnd)
{
    const RunGuard::Ticket run = m_scans.start();
    // Runs on the engine's worker; the hand-off looks at this object only on
    // the main thread.
    auto progress = [this, back = m_back, run, onPath = std::move(onPath)](const QString &text) {
        back.post([this, run, onPath, text] {
            if (m_scans.isCurrent(run) && onPath)
                onPath(text);
        });
    };
    // The engine calls this on the main thread.
    auto done = [self = QPointer<SmartCleanRuns>(this), run,
                 onEnd = std::move(onEnd)](const QList<CleanableItem> &items) {
        if (self && self->m_scans.isCurrent(run) && onEnd)
            onEnd(items);
    };
    m_engine().scan(includeBrowserData, std::move(progress), std::move(done));
}

void SmartCleanRuns::clean(const QSet<QUuid> &ids, const QList<CleanableItem> &items, std::vector<qint64> sums,
                           CleanStep onStep, CleanEnd onEnd)
{
    const RunGuard::Ticket run = m_cleans.start();
    // Read on the engine's worker; nothing changes it once the engine has started.
    auto plan = std::make_shared<const std::vector<qint64>>(std::move(sums));
    auto progress = [this, back = m_back, run, plan, onStep = std::move(onStep)](int completed, int total) {
        const double fraction = total < 1 ? 0.0 : double(completed) / double(total);
        const qsizetype planned = qsizetype(plan->size()) - 1;
        const qsizetype k = std::clamp<qsizetype>(completed, 0, std::max<qsizetype>(planned, 0));
        const qint64 bytes = plan->empty() ? 0 : (*plan)[size_t(k)];
        back.post([this, run, onStep, fraction, bytes] {
            if (m_cleans.isCurrent(run) && onStep)
                onStep(fraction, bytes);
        });
    };
    // The engine calls this on the main thread.
    auto done = [self = QPointer<SmartCleanRuns>(this), run, onEnd = std::move(onEnd)](const CleanResult &result) {
        if (self && self->m_cleans.isCurrent(run) && onEnd)
            onEnd(result);
    };
    m_engine().cleanFilesProgressive(ids, items, std::move(progress), std::move(done));
}

void SmartCleanRuns::cancel()
{
    m_engine().cancelOperation();
}
