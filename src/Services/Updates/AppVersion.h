#pragma once

#include <QObject>
#include <QString>

// The version texts of the main bundle's information list, for the About
// section ("Version <current> (<buildNumber>)"). Exposed to QML as the
// singleton `AppVersion`.
class AppVersion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString current READ current CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)

public:
    using QObject::QObject;

    // "CFBundleShortVersionString" when present and a string, else "1.0.0".
    static QString current();
    // "CFBundleVersion" when present and a string, else "1".
    static QString buildNumber();
};
