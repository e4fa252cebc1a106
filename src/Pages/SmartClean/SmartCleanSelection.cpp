/*
 * Implements the selection's set edits and its read-outs against scan items. Each query walks the
 * items and their files in the items' order and tests membership in the one id set, so per-file
 * results keep that order. Ids that name no file add nothing to any count or sum.
 */
#include "Pages/SmartClean/SmartCleanSelection.h"

void SmartCleanSelection::toggle(const QUuid &id)
{
    // QSet::remove reports whether the id was present, so the id is inserted only when it was
    // absent; one call flips membership either way.
    if (!m_ids.remove(id))
        m_ids.insert(id);
}

QStringList SmartCleanSelection::idTexts() const
{
    QStringList out;
    out.reserve(m_ids.size());
    for (const QUuid &id : m_ids)
        out.append(id.toString(QUuid::WithoutBraces));
    // QSet iteration order is unspecified, so sorting is what makes the returned list the same for
    // the same set.
    out.sort();
    return out;
}

QSet<QUuid> SmartCleanSelection::fromIdTexts(const QStringList &texts)
{
    QSet<QUuid> out;
    for (const QString &text : texts) {
        const QUuid id = QUuid::fromString(text);
        // QUuid::fromString yields the null id for text that does not parse, so such texts are
        // dropped; a text that spells the null id is dropped with them.
        if (!id.isNull())
            out.insert(id);
    }
    return out;
}

const CleanableItem *SmartCleanSelection::findItem(const QList<CleanableItem> &items, const QUuid &itemID)
{
    for (const CleanableItem &item : items)
        if (item.id == itemID)
            return &item;
    return nullptr;
}

QSet<QUuid> SmartCleanSelection::preselection(const QList<CleanableItem> &items)
{
    QSet<QUuid> out;
    for (const CleanableItem &item : items) {
        // An item whose dominant safety is caution or unsafe adds nothing, not even the safe files
        // it holds.
        if (item.dominantSafety() != SafetyLevel::Safe)
            continue;
        for (const CleanableFile &file : item.files)
            if (file.safetyLevel == SafetyLevel::Safe)
                out.insert(file.id);
    }
    return out;
}

QSet<QUuid> SmartCleanSelection::allSafe(const QList<CleanableItem> &items)
{
    QSet<QUuid> out;
    for (const CleanableItem &item : items)
        for (const CleanableFile &file : item.files)
            if (file.safetyLevel == SafetyLevel::Safe)
                out.insert(file.id);
    return out;
}

QList<QUuid> SmartCleanSelection::selectable(const CleanableItem &item)
{
    QList<QUuid> out;
    for (const CleanableFile &file : item.files)
        if (file.safetyLevel != SafetyLevel::Unsafe)
            out.append(file.id);
    return out;
}

qint64 SmartCleanSelection::totalBytes(const QList<CleanableItem> &items) const
{
    qint64 total = 0;
    for (const CleanableItem &item : items)
        for (const CleanableFile &file : item.files)
            if (m_ids.contains(file.id))
                total += file.size;
    return total;
}

int SmartCleanSelection::countIn(const CleanableItem &item) const
{
    int count = 0;
    for (const CleanableFile &file : item.files)
        if (m_ids.contains(file.id))
            ++count;
    return count;
}

bool SmartCleanSelection::isAllSelectedIn(const CleanableItem &item) const
{
    // Without this check an item with no files would pass the loop and count as all selected.
    if (item.files.isEmpty())
        return false;
    for (const CleanableFile &file : item.files)
        if (file.safetyLevel != SafetyLevel::Unsafe && !m_ids.contains(file.id))
            return false;
    return true;
}

std::vector<qint64> SmartCleanSelection::runningSums(const QList<CleanableItem> &items) const
{
    // Starting at {0} makes element k the bytes of the first k chosen files; chosen sizes 10 then
    // 5 give {0, 10, 15}.
    std::vector<qint64> sums(1, 0);
    for (const CleanableItem &item : items)
        for (const CleanableFile &file : item.files)
            if (m_ids.contains(file.id))
                sums.push_back(sums.back() + file.size);
    return sums;
}
