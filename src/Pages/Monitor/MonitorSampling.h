#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the Monitor page's flow asks of the view model it drives: start
// sampling when the page comes on screen, and take one more sample on each
// tick. The page's SystemMonitorViewModel is one; tests hand in spies.
//
// Main thread only. Neither call blocks (a sample runs in the background).
class MonitorSampling : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // The page came on screen: read what is read once and start sampling.
    Q_INVOKABLE virtual void startMonitoring() = 0;
    // One refresh of the live figures.
    Q_INVOKABLE virtual void update() = 0;
};
