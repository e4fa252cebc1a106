// The environment, for the screenshot run (TIDEWISP_SHOTS names the folder),
// reachable from QML as the singleton TestEnvironment (import Tidewisp.Test).
#include "QmlTestHooks.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml>

namespace {

class TestEnvironment : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString value(const QString &name) const { return qEnvironmentVariable(name.toUtf8().constData()); }
};

const bool registered = QmlTestHooks::addApplicationHook([] {
    qmlRegisterSingletonType<TestEnvironment>("Tidewisp.Test", 1, 0, "TestEnvironment",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * { return new TestEnvironment; });
});

} // namespace

#include "TestEnvironment.moc"
