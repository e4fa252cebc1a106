#include "QmlTestSetup.h"

#include <QtQuickTest>

#include "TidewispQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(Tidewisp_TestPlugin)

// Qt's QUICK_TEST_MAIN_WITH_SETUP stringifies its name argument, so handing it
// the area macro would label every result with the macro's own name; the area
// string is passed through as a value instead.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup(true);
    return quick_test_main_with_setup(argc, argv, TIDEWISP_QML_TEST_NAME, nullptr, &setup);
}
