/*
 * Builds found-file records, each with a fresh random id and, when given a path, a name taken from
 * it.
 */
#include "Models/FoundFile.h"

FoundFile::FoundFile()
    : id(QUuid::createUuid())
{
}

FoundFile::FoundFile(QString path, qint64 size, QDateTime modifiedDate, FileCategory category)
    : id(QUuid::createUuid())
    , path(std::move(path))
    , size(size)
    , modifiedDate(std::move(modifiedDate))
    , category(category)
{
    // With no "/" in the path lastIndexOf gives -1, so the name is the whole path.
    name = this->path.mid(this->path.lastIndexOf(u'/') + 1);
}
