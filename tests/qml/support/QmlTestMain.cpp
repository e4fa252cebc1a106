#include "QmlTestHooks.h"
#include "QmlTestSetup.h"
#include "TestFunctionTally.h"

#include <QtQuickTest>

#include <cstdio>
#include <cstring>

#include "TidewispQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(Tidewisp_TestPlugin)

// The area's name, defined beside each area's binary: this main is compiled
// once for all of them.
extern const char qmlTestName[];

namespace {

// Whether the arguments ask the runner for a listing or its help, which run
// no test by design.
bool onlyLists(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-functions", "-datatags", "-help", "--help"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

// Qt's QUICK_TEST_MAIN_WITH_SETUP stringifies its name argument, so handing it
// the area's name would label every result with the variable's own name; the
// name is passed through as a value instead.
// A run that entered no test function fails, saying so on stderr: a ctest
// that names its files or functions must not pass once a rename left it
// nothing to run (Qt's runner passes a file whose test cases hold no test
// function, or a filter that matched none of them).
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    const bool listing = onlyLists(argc, argv);
    QmlTestSetup setup(true);
    TestFunctionTally tally;
    QmlTestHooks::addEngineHook([&tally](QQmlEngine *) { tally.attach(); });
    const int result = quick_test_main_with_setup(argc, argv, qmlTestName, nullptr, &setup);
    if (result == 0 && !listing && tally.entered() == 0) {
        std::fprintf(stderr, "%s: no test function ran: a run that checks nothing fails\n", qmlTestName);
        return 1;
    }
    return result;
}
