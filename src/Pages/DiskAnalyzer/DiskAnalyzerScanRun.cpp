/*
 * Runs one folder scan at a time for the Disk Analyzer page and keeps the live figures the page
 * shows during it. begin takes a new ticket, which cancels the previous one, and records the root.
 * walk then reads the volume capacity and walks the tree on the pool, routing capacity and
 * progress reports back through the hand-off and handing the built tree to the caller's callback.
 * Every main-thread update first checks that its ticket is still current, so a superseded walk
 * changes nothing. Each setter stores its value and emits the page's matching signal.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerScanRun.h"

#include "Models/ScanResult.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"
#include "Platform/VolumeCapacity.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <utility>

DiskAnalyzerScanRun::DiskAnalyzerScanRun(DiskAnalyzerViewModel &page, Walk walk, DiskDeepScan::Options options,
                                         Capacity capacity, DiskTree::Probe probe)
    : m_page(page)
    , m_walk(std::move(walk))
    , m_options(std::move(options))
    , m_capacity(std::move(capacity))
    , m_probe(std::move(probe))
    , m_back(this)
{
    // Null walk and capacity functions are replaced here, so walk() can call both without
    // checking.
    if (!m_walk)
        m_walk = &DiskDeepScan::performDeepScan;
    if (!m_capacity) {
        m_capacity = [](const QString &path) -> std::optional<qint64> {
            if (const auto read = VolumeCapacity::read(path))
                return read->capacity;
            return std::nullopt;
        };
    }
}

DiskAnalyzerScanRun::~DiskAnalyzerScanRun() = default;

qint64 DiskAnalyzerScanRun::estimatedFilesFor(qint64 capacity)
{
    // Example: a 500 GB volume gives 500e9 / 1e9 x 5000 = 2,500,000 files; 8 GB gives 40,000,
    // which is raised to the 50,000 floor.
    const qint64 perGigabyte = qint64(double(capacity) / 1e9 * 5000.0);
    return std::max(kMinimumEstimate, perGigabyte);
}

std::optional<double> DiskAnalyzerScanRun::walkProgress(qint64 files, qint64 estimate)
{
    if (estimate <= 0)
        return std::nullopt;
    // Example: 25,000 files of a 50,000 estimate gives 0.5 x 0.92 = 0.46. Once the count passes
    // the estimate, the result stays at 0.92.
    return std::min(kWalkProgressCap, double(files) / double(estimate) * kWalkProgressCap);
}

void DiskAnalyzerScanRun::setIsScanning(bool on)
{
    m_isScanning = on;
    emit m_page.isScanningChanged();
}

void DiskAnalyzerScanRun::setCurrentScanPath(const QString &text)
{
    m_currentScanPath = text;
    emit m_page.currentScanPathChanged();
}

void DiskAnalyzerScanRun::setTotalCapacityBytes(qint64 bytes)
{
    m_totalCapacityBytes = bytes;
    emit m_page.totalCapacityBytesChanged();
}

void DiskAnalyzerScanRun::setScanProgress(double value)
{
    m_scanProgress = value;
    emit m_page.scanProgressChanged();
}

void DiskAnalyzerScanRun::setFilesScanned(qint64 count)
{
    m_filesScanned = count;
    emit m_page.filesScannedChanged();
}

void DiskAnalyzerScanRun::setEstimatedTotalFiles(qint64 count)
{
    m_estimatedTotalFiles = count;
    emit m_page.estimatedTotalFilesChanged();
}

void DiskAnalyzerScanRun::begin(const QString &path)
{
    m_scans.start(); // stops the walk before
    m_rootPath = path;
    emit m_page.scannedRootPathChanged();
    setIsScanning(true);
}

void DiskAnalyzerScanRun::walk(Delivery deliver)
{
    // The ticket and root are captured now. A later begin() leaves this walk's copies unchanged
    // and only makes its ticket stale.
    const RunGuard::Ticket run = m_scans.current();
    const QString path = m_rootPath;
    setScanProgress(0);
    setFilesScanned(0);
    setEstimatedTotalFiles(0);
    setCurrentScanPath(QStringLiteral("Preparing..."));

    // The walk counts into this; a progress post reads it when it runs, so
    // it shows the count of that moment, not of the multiple that sent it.
    const auto counter = std::make_shared<std::atomic<qint64>>(0);
    DiskDeepScan::Options options = m_options;
    // The walk is given this ticket's cancel flag, so the next begin() can stop it.
    options.policy.cancel = run.token().flag();
    options.counter = counter.get();
    // Called on the walking thread, it only posts; the figures change on the main thread. The
    // count argument is ignored in favour of the shared counter.
    options.progress = [this, back = m_back, run, counter](qint64, const QByteArray &folder) {
        back.post([this, run, counter, folder] {
            if (!m_scans.isCurrent(run))
                return; // a cancelled walk never moves a newer scan's figures
            const qint64 files = counter->load(std::memory_order_relaxed);
            setFilesScanned(files);
            setCurrentScanPath(QFile::decodeName(folder));
            if (const std::optional<double> progress = walkProgress(files, m_estimatedTotalFiles))
                setScanProgress(*progress);
        });
    };
    // The capacity goes through the same hand-off as the progress, so the
    // estimate is in place before the first progress post.
    auto capacityRead = [this, back = m_back, run](qint64 capacity) {
        back.post([this, run, capacity] {
            if (!m_scans.isCurrent(run))
                return;
            setTotalCapacityBytes(capacity);
            setEstimatedTotalFiles(estimatedFilesFor(capacity));
        });
    };

    // The first lambda runs on the pool and returns a Built; the second receives that Built back.
    Dispatch::run(
        Dispatch::QoS::UserInitiated, this,
        [walk = m_walk, capacity = m_capacity, probe = m_probe, path, options, counter, run,
         capacityRead = std::move(capacityRead)] {
            Built built;
            // statvfs of a hung network mount blocks here, never the window.
            if (const std::optional<qint64> bytes = capacity(path); bytes && !run.isCancelled())
                capacityRead(*bytes);
            // The root is encoded once into the byte form that both the walk and the tree take.
            const QByteArray root = QFile::encodeName(path);
            DiskDeepScan::Outcome outcome = walk(root, options);
            built.files = outcome.files;
            // A walk that finishes after its ticket was cancelled counts as cancelled, even when
            // the walk itself reports otherwise.
            built.cancelled = outcome.cancelled || run.isCancelled();
            if (!built.cancelled) {
                auto result = std::make_shared<const ScanResult>(std::move(outcome.result));
                built.tree = std::make_shared<const DiskTree>(std::move(result), root, probe);
                built.index.flattenAllItems(built.tree->rootItems());
                // What Select All moves and counts, worked out here rather
                // than in the click.
                built.index.topMost()->items();
            }
            return built;
        },
        [this, run, deliver = std::move(deliver)](Built built) {
            // With no callback, the result is dropped.
            if (!deliver)
                return;
            // The ticket is checked again here because a newer scan may have started after the
            // pool finished.
            if (!m_scans.isCurrent(run))
                deliver(std::nullopt);
            else
                deliver(std::move(built));
        });
}
