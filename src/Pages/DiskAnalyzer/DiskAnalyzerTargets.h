#pragma once

#include "Models/DiskVolume.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerQuickTarget.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerVolumeInfo.h"
#include "Platform/HomeFolders.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the Disk Analyzer's target selection offers and what the user chose
// there: the volumes (read on the pool), the six quick-scan targets resolved
// in one home, and the volume whose card was clicked last. A quick-scan card
// chooses no volume, so the last volume stays chosen.
//
// It belongs to one view model, which publishes these values under the names
// QML binds and passes these signals on. It never walks a folder and never
// reads a volume on the main thread. Main thread only; nothing arrives once
// it is gone. Every write emits its change signal, also when the value stays
// the same.
class DiskAnalyzerTargets : public QObject
{
    Q_OBJECT

public:
    using Detect = std::function<QList<DiskVolume>()>;

    // `detect` runs on the pool (null: DiskVolumes::detectVolumes); the quick
    // targets resolve through `folders` now.
    DiskAnalyzerTargets(Detect detect, const HomeFolders &folders, QObject *parent = nullptr);

    // The volumes of the last load that came back; empty before the first.
    const QList<DiskVolume> &volumes() const { return m_volumes; }
    // One card per volume, in the same order.
    QList<DiskAnalyzerVolumeInfo> volumeCards() const;
    const QList<DiskAnalyzerQuickTarget> &quickTargets() const { return m_quickTargets; }
    // The id text of the volume chosen last; empty before the first choice.
    QString selectedVolumeId() const { return m_selectedVolumeId; }

    // Reads the volumes on the pool and returns at once; overlapping loads
    // publish in the order they finish.
    void load();
    // The volume whose id text is `volumeId`, now the chosen one; nullopt,
    // with nothing changed and nothing emitted, when no volume has that id.
    std::optional<DiskVolume> choose(const QString &volumeId);

signals:
    void volumesChanged();
    void selectedVolumeIdChanged();

private:
    Detect m_detect;
    QList<DiskVolume> m_volumes;
    QList<DiskAnalyzerQuickTarget> m_quickTargets;
    QString m_selectedVolumeId;
};
