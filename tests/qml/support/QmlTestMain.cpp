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

// Qt's QUICK_TEST_MAIN_WITH_SETUP stringifies its name argument, so handing it
// the area macro would label every result with the macro's own name; the area
// string is passed through as a value instead.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, TIDEWISP_QML_TEST_NAME, nullptr, &setup);
}

#include "QmlTestMain.moc"
