/*
 * Builds leftover-file records, each with a new random id, so two items with equal fields still
 * differ.
 */
#include "Models/AppFileItem.h"

AppFileItem::AppFileItem()
    : id(QUuid::createUuid())
{
}

AppFileItem::AppFileItem(QString name, QString path, qint64 size, AppFileType type, SafetyLevel safetyLevel)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , type(type)
    , safetyLevel(safetyLevel)
{
}
