/*
 * Holds the Disk Analyzer's target choices. The quick targets are resolved once in the
 * constructor, the volumes arrive from load() through the pool, and choose() records the clicked
 * volume. volumeCards converts the stored volumes into display cards on each call.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerTargets.h"

#include "Pages/DiskAnalyzer/DiskAnalyzerDisplay.h"
#include "Platform/Dispatch.h"
#include "Services/DiskAnalyzer/DiskVolumes.h"

#include <algorithm>

DiskAnalyzerTargets::DiskAnalyzerTargets(Detect detect, const HomeFolders &folders, QObject *parent)
    : QObject(parent)
    , m_detect(std::move(detect))
    , m_quickTargets(DiskAnalyzerQuickTarget::all(folders))
{
    // A null detector is replaced here so that load() can call it without checking.
    if (!m_detect)
        m_detect = [] { return DiskVolumes::detectVolumes(); };
}

QList<DiskAnalyzerVolumeInfo> DiskAnalyzerTargets::volumeCards() const
{
    QList<DiskAnalyzerVolumeInfo> out;
    for (const DiskVolume &volume : m_volumes)
        out.append(DiskAnalyzerDisplay::volumeInfo(volume));
    return out;
}

void DiskAnalyzerTargets::load()
{
    // The detector is captured by value, so the pool job does not read this object's member.
    Dispatch::run(
        Dispatch::QoS::UserInitiated, this, [detect = m_detect] { return detect(); },
        [this](QList<DiskVolume> volumes) {
            m_volumes = std::move(volumes);
            emit volumesChanged();
        });
}

std::optional<DiskVolume> DiskAnalyzerTargets::choose(const QString &volumeId)
{
    // Matches by id text; if two volumes share an id, the first in list order is chosen.
    const auto volume = std::find_if(m_volumes.cbegin(), m_volumes.cend(),
                                     [&volumeId](const DiskVolume &v) { return v.idString() == volumeId; });
    if (volume == m_volumes.cend())
        return std::nullopt;
    m_selectedVolumeId = volumeId;
    emit selectedVolumeIdChanged();
    return *volume;
}
