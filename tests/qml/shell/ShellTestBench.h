#pragma once

// Test doubles for the shell's QML tests: a stand-in view model whose life the
// tests can watch, and access to the icon fixture bundles.

#include "Platform/Desktop/EngineEnvironment.h"

#include <QDir>
#include <QObject>
#include <QSet>
#include <QtQml>

namespace ShellBench {

// Ids of the probes alive now, and how many were ever made.
inline QSet<int> &liveSerials()
{
    static QSet<int> s;
    return s;
}
inline int &madeCount()
{
    static int n = 0;
    return n;
}

// Stands in for a page's view model: pages built by the tests own one.
class ProbeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int serial READ serial CONSTANT)

public:
    explicit ProbeViewModel(QObject *parent = nullptr)
        : QObject(parent)
        , m_serial(++madeCount())
    {
        liveSerials().insert(m_serial);
    }
    ~ProbeViewModel() override { liveSerials().remove(m_serial); }
    int serial() const { return m_serial; }

private:
    int m_serial;
};

class ShellTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fixtures READ fixtures CONSTANT)

public:
    QString fixtures() const { return QString::fromLocal8Bit(qgetenv("TIDEWISP_FIXTURES")); }
    Q_INVOKABLE int madeProbes() const { return madeCount(); }
    Q_INVOKABLE int liveProbes() const { return int(liveSerials().size()); }
    Q_INVOKABLE bool isProbeAlive(int serial) const { return liveSerials().contains(serial); }
    // Icon fixture bundles by folder name under bundles-icons, in this
    // engine's environment (an empty list restores the real candidates).
    Q_INVOKABLE void useIconBundles(const QStringList &names) const
    {
        QQmlEngine *engine = qmlEngine(this);
        if (!engine)
            return;
        AppEnvironment environment = EngineEnvironment::of(engine);
        environment.iconBundlePaths.clear();
        for (const QString &name : names)
            environment.iconBundlePaths
                << QDir(fixtures()).filePath(QStringLiteral("bundles-icons/%1/Tidewisp.app").arg(name));
        EngineEnvironment::install(*engine, environment);
    }
};

} // namespace ShellBench
