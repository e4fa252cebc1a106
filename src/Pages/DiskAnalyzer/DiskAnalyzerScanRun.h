#pragma once

#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"
#include "Services/DiskAnalyzer/DiskDeepScan.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskTree.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DiskAnalyzerViewModel;

// The scans of one Disk Analyzer page and the figures they publish: which
// folder is walked, whether a walk runs, the volume's capacity and the file
// estimate drawn from it, the files counted, the folder last reported and
// the progress. Each scan runs on a ticket of its own: starting one cancels
// the walk before it, and whatever an older walk still posts is dropped, so
// it never moves the newer scan's figures. The volume's capacity is read on
// the pool before the walk (a hung network mount holds up that scan only,
// never the window); the tree and its flat index are built on the pool too.
//
// It belongs to one view model, which publishes these figures under the
// names QML binds: every write here emits the view model's signal, also when
// the value stays the same. Nothing arrives once this object is gone.
//
// Main thread only (the pure helpers: any thread).
class DiskAnalyzerScanRun : public QObject
{
    Q_OBJECT

public:
    // What the pool hands back at the end of a walk.
    struct Built
    {
        qint64 files = 0;
        bool cancelled = false;
        std::shared_ptr<const DiskTree> tree;
        // The flat index of the tree's top-level list, built beside it.
        DiskItemIndex index;
    };
    // Main thread, once per walk: the walk's end while it is the current
    // scan; nullopt when a newer scan has replaced it.
    using Delivery = std::function<void(std::optional<Built> built)>;
    using Walk = std::function<DiskDeepScan::Outcome(const QByteArray &root, const DiskDeepScan::Options &options)>;
    using Capacity = std::function<std::optional<qint64>(const QString &path)>;

    static constexpr qint64 kMinimumEstimate = 50000;
    static constexpr double kWalkProgressCap = 0.92;

    // Files to expect on a volume of `capacity` bytes: 5,000 per decimal
    // gigabyte, at least 50,000.
    static qint64 estimatedFilesFor(qint64 capacity);
    // The walk's progress after `files` of `estimate`: files / estimate x
    // 0.92, at most 0.92; nullopt when there is no estimate (the progress is
    // then left alone).
    static std::optional<double> walkProgress(qint64 files, qint64 estimate);

    // `page` outlives the run. `walk` (null: DiskDeepScan::performDeepScan)
    // runs on a pool thread with `options` plus this run's cancel flag,
    // counter and progress; `capacity` (null: VolumeCapacity::read) on the
    // pool before it; `probe` goes into the tree.
    DiskAnalyzerScanRun(DiskAnalyzerViewModel &page, Walk walk, DiskDeepScan::Options options, Capacity capacity,
                        DiskTree::Probe probe);
    // Cancels a running walk; nothing of it arrives afterwards.
    ~DiskAnalyzerScanRun() override;

    bool isScanning() const { return m_isScanning; }
    QString currentScanPath() const { return m_currentScanPath; }
    qint64 totalCapacityBytes() const { return m_totalCapacityBytes; }
    double scanProgress() const { return m_scanProgress; }
    qint64 filesScanned() const { return m_filesScanned; }
    qint64 estimatedTotalFiles() const { return m_estimatedTotalFiles; }
    QString rootPath() const { return m_rootPath; }

    // A new scan of the folder at `path`: cancels the running walk (its
    // delivery then gets nullopt), records the root and sets isScanning.
    void begin(const QString &path);
    // Resets scanProgress, filesScanned, estimatedTotalFiles and
    // currentScanPath ("Preparing...", in that order), then walks the root
    // `begin` recorded on the pool and returns at once. The capacity arrives
    // (totalCapacityBytes, then estimatedTotalFiles; both kept from before
    // when it cannot be read) before any progress; every progress post sets
    // filesScanned, currentScanPath and, with an estimate, scanProgress.
    void walk(Delivery deliver);

    void setIsScanning(bool on);
    void setScanProgress(double value);
    void setFilesScanned(qint64 count);

private:
    void setCurrentScanPath(const QString &text);
    void setTotalCapacityBytes(qint64 bytes);
    void setEstimatedTotalFiles(qint64 count);

    DiskAnalyzerViewModel &m_page;
    Walk m_walk;
    DiskDeepScan::Options m_options;
    Capacity m_capacity;
    DiskTree::Probe m_probe;
    Dispatch::Handoff m_back;
    RunGuard m_scans;

    bool m_isScanning = false;
    QString m_currentScanPath;
    qint64 m_totalCapacityBytes = 0;
    double m_scanProgress = 0;
    qint64 m_filesScanned = 0;
    qint64 m_estimatedTotalFiles = 0;
    QString m_rootPath;
};
