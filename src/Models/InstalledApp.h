/*
 * A value record for one installed application, exposed to QML as a gadget whose properties are
 * all constant. The optional icon path and bundle identifier are each exposed as a has-flag plus a
 * text that is empty when the value is absent.
 */
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// One installed application.
struct InstalledApp
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(bool hasIconPath READ hasIconPath CONSTANT)
    Q_PROPERTY(QString iconPath READ iconPathText CONSTANT)
    Q_PROPERTY(bool hasBundleIdentifier READ hasBundleIdentifier CONSTANT)
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifierText CONSTANT)

public:
    InstalledApp();
    InstalledApp(QString name, QString path, qint64 size, std::optional<QString> iconPath,
                 std::optional<QString> bundleIdentifier);

    // A copy with another size; every other field, `id` included, is kept.
    InstalledApp withSize(qint64 newSize) const;

    // Made random by both constructors and carried over unchanged by withSize.
    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    // iconPathText gives "" both when this is nullopt and when it holds an empty path, so
    // hasIconPath is what tells the two apart; the bundle identifier works the same way.
    std::optional<QString> iconPath;
    std::optional<QString> bundleIdentifier;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    bool hasIconPath() const { return iconPath.has_value(); }
    QString iconPathText() const { return iconPath.value_or(QString()); }
    bool hasBundleIdentifier() const { return bundleIdentifier.has_value(); }
    QString bundleIdentifierText() const { return bundleIdentifier.value_or(QString()); }
};
