#pragma once

// What a QML test or a screenshot scene reads of its environment, in one
// place (import Tidewisp.Test; the singleton TestEnvironment).

#include <QObject>
#include <QString>
#include <QtQml>

class TestEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Where screenshots go: the folder TIDEWISP_SHOTS names, "" when it is
    // unset (then nothing is saved).
    Q_PROPERTY(QString shotsFolder READ shotsFolder CONSTANT)
    // The fixtures folder of the source tree (TIDEWISP_FIXTURES).
    Q_PROPERTY(QString fixtures READ fixtures CONSTANT)

public:
    // Any thread; reads the process environment, never changes it.
    static QString shotsFolder() { return qEnvironmentVariable("TIDEWISP_SHOTS"); }
    static QString fixtures() { return qEnvironmentVariable("TIDEWISP_FIXTURES"); }
};
