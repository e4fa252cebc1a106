#include "QmlTestHooks.h"

#include "AppState.h"
#include "QmlTypes.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidewispPlugin)

namespace {

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        Tidewisp::registerQmlTypes();
        // The tests' own AppState: a plain instance unless a hook replaces it.
        qmlRegisterSingletonType<AppState>("Tidewisp.Engine", 1, 0, "AppState",
                                           [](QQmlEngine *, QJSEngine *) -> QObject * {
                                               AppState *s = QmlTestHooks::appState();
                                               QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
                                               return s;
                                           });
        QmlTestHooks::runApplicationHooks();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        Tidewisp::prepareEngine(*engine);
        QmlTestHooks::runEngineHooks(engine);
    }
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(TIDEWISP_QML_TEST_NAME, Setup)

#include "QmlTestMain.moc"
