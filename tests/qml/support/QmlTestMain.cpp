#include "QmlTestHooks.h"

#include "AppState.h"
#include "Utilities/EngineSetup.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include <private/qabstractanimation_p.h>

#include "TidewispQmlPlugins.h"

namespace {

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // Tests look at animations mid-way and at the frames of a spring. On
        // a loaded machine frames come late, and animations timed by the wall
        // clock jump over them; stepped one frame (16 ms) per tick, animations
        // only get later, and pass through every frame. The software render
        // loop, unlike the others, ignores QSG_FIXED_ANIMATION_STEP.
        QUnifiedTimer::instance(true)->setConsistentTiming(true);
        QmlTestHooks::runApplicationHooks();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        Tidewisp::prepareEngine(*engine);
        QmlTestHooks::runEngineHooks(engine);
        // The tests' own AppState: a plain instance unless a hook replaced it.
        AppState::exposeTo(*engine, QmlTestHooks::appState());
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
