#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One leftover as its application's tile lists it (AppFileRow): the file, its
// kind and safety marks, its size against the tile's largest leftover and
// whether it is chosen, all made into what the row shows. A plain value: any
// thread.
struct AppsLeftoverRow
{
    Q_GADGET
    QML_VALUE_TYPE(appsLeftoverRow)
    // The leftover's id, as text without braces.
    Q_PROPERTY(QString fileId MEMBER fileId CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString sizeText MEMBER sizeText CONSTANT)
    // The size over the tile's largest leftover, 0 to 1.
    Q_PROPERTY(double sizeRatio MEMBER sizeRatio CONSTANT)
    // The kind's symbol, colour key and name (AppsDisplay::kindOf).
    Q_PROPERTY(QString kindSymbol MEMBER kindSymbol CONSTANT)
    Q_PROPERTY(QString kindColor MEMBER kindColor CONSTANT)
    Q_PROPERTY(QString kindTitle MEMBER kindTitle CONSTANT)
    // The safety badge's symbol, colour key and word (AppsDisplay::badgeOf).
    Q_PROPERTY(QString badgeSymbol MEMBER badgeSymbol CONSTANT)
    Q_PROPERTY(QString badgeColor MEMBER badgeColor CONSTANT)
    Q_PROPERTY(QString badgeText MEMBER badgeText CONSTANT)
    // Rated unsafe: the row offers no check box.
    Q_PROPERTY(bool isUnsafe MEMBER isUnsafe CONSTANT)
    // Found by a loose name match: never chosen for the user.
    Q_PROPERTY(bool isLooseMatch MEMBER isLooseMatch CONSTANT)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT)

public:
    QString fileId;
    QString path;
    QString sizeText;
    double sizeRatio = 0;
    QString kindSymbol;
    QString kindColor;
    QString kindTitle;
    QString badgeSymbol;
    QString badgeColor;
    QString badgeText;
    bool isUnsafe = false;
    bool isLooseMatch = false;
    bool isSelected = false;

    friend bool operator==(const AppsLeftoverRow &, const AppsLeftoverRow &) = default;
};
