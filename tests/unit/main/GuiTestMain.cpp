#include "TestExitCode.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "TidewispQmlPlugins.h"

// Tests of what draws or loads QML: one GUI application per binary (offscreen
// under ctest), with every module of the program importable.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return testExitCode(RUN_ALL_TESTS());
}
