#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Everything one row of the Large Files list shows, as the list model's roles
// give it (see LargeFilesListModel::Role), in one record: what tests and tools
// read of a row through LargeFilesListModel::rowAt. A plain value: any thread.
struct LargeFilesRowInfo
{
    Q_GADGET
    QML_VALUE_TYPE(largeFilesRowInfo)
    Q_PROPERTY(QString fileId MEMBER fileId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString parentPath MEMBER parentPath CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString colorKey MEMBER colorKey CONSTANT)
    Q_PROPERTY(QString sizeText MEMBER sizeText CONSTANT)
    Q_PROPERTY(QString dateText MEMBER dateText CONSTANT)
    Q_PROPERTY(bool hasSizeBar MEMBER hasSizeBar CONSTANT)
    Q_PROPERTY(double sizeFraction MEMBER sizeFraction CONSTANT)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT)
    Q_PROPERTY(bool isLast MEMBER isLast CONSTANT)
    // False for the empty record of a row out of range.
    Q_PROPERTY(bool isValid MEMBER isValid CONSTANT)

public:
    QString fileId;
    QString name;
    QString path;
    QString parentPath;
    QString badge;
    QString icon;
    QString colorKey;
    QString sizeText;
    QString dateText;
    bool hasSizeBar = false;
    double sizeFraction = 0;
    bool isSelected = false;
    bool isLast = false;
    bool isValid = false;
};
