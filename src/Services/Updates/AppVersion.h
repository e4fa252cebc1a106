#pragma once

#include "Platform/Bundle.h"

#include <QObject>
#include <QString>

// The version texts of the main bundle's information list, for the About
// section ("Version <current> (<buildNumber>)"). Exposed to QML as the
// singleton `AppVersion` (the executable's bundle). Any thread.
class AppVersion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString current READ current CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)

public:
    using QObject::QObject;

    // "CFBundleShortVersionString" of `main` when present and a string, else "1.0.0".
    static QString current(const Bundle &main = Bundle::main());
    // "CFBundleVersion" of `main` when present and a string, else "1".
    static QString buildNumber(const Bundle &main = Bundle::main());
};
