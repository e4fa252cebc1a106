#include "TestExitCode.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// Tests of the engines and view models: an event loop for what posts to the
// main thread, and nothing of the GUI.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return testExitCode(RUN_ALL_TESTS());
}
