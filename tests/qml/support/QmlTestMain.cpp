#include "QmlTestSetup.h"

#include <QtQuickTest>

#include "TidewispQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(Tidewisp_TestPlugin)

// The area's name, defined beside each area's binary: this main is compiled
// once for all of them.
extern const char qmlTestName[];

// Qt's QUICK_TEST_MAIN_WITH_SETUP stringifies its name argument, so handing it
// the area's name would label every result with the variable's own name; the
// name is passed through as a value instead.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup(true);
    return quick_test_main_with_setup(argc, argv, qmlTestName, nullptr, &setup);
}
