/*
 * Builds Smart Clean entries, each with a new random id; the optional detail is moved in and stays
 * absent when not given.
 */
#include "Models/CleanableFile.h"

CleanableFile::CleanableFile()
    : id(QUuid::createUuid())
{
}

CleanableFile::CleanableFile(QString name, QString path, qint64 size, SafetyLevel safetyLevel,
                             std::optional<QString> detail)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , safetyLevel(safetyLevel)
    , detail(std::move(detail))
{
}
