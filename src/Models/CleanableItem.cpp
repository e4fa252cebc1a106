/*
 * Builds scanned-place records and derives two things from their file lists: the dominant safety
 * level and a QVariant list that QML can iterate.
 */
#include "Models/CleanableItem.h"

#include <QVariant>

CleanableItem::CleanableItem()
    : id(QUuid::createUuid())
{
}

CleanableItem::CleanableItem(CleanCategory category, QString path, qint64 size, QList<CleanableFile> files)
    : id(QUuid::createUuid())
    , category(category)
    , path(std::move(path))
    , size(size)
    , files(std::move(files))
{
}

SafetyLevel CleanableItem::dominantSafety() const
{
    qsizetype safe = 0, caution = 0, unsafe = 0;
    for (const CleanableFile &f : files) {
        switch (f.safetyLevel) {
        case SafetyLevel::Safe: ++safe; break;
        case SafetyLevel::Caution: ++caution; break;
        case SafetyLevel::Unsafe: ++unsafe; break;
        }
    }
    // Example with 2 safe, 1 caution and 3 unsafe files: 3 > 3 fails, then 1 > 2 fails, so the
    // result is Safe.
    if (unsafe > safe + caution)
        return SafetyLevel::Unsafe;
    if (caution > safe)
        return SafetyLevel::Caution;
    return SafetyLevel::Safe;
}

QVariantList CleanableItem::filesList() const
{
    QVariantList out;
    out.reserve(files.size());
    for (const CleanableFile &f : files)
        out.append(QVariant::fromValue(f));
    return out;
}
