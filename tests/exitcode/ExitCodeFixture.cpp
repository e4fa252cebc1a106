#include <gtest/gtest.h>

// A fixture for the test mains' exit code, never a test of the program: one
// test skips, one fails and one passes, and one passes only when asked for
// by name with the disabled tests (as a child run is). ctest runs it whole
// (it must fail, a skip beside it notwithstanding) and with filters
// (CheckExitCodes.cmake).

TEST(ExitCodeFixture, Skips)
{
    GTEST_SKIP() << "skips on purpose";
}

TEST(ExitCodeFixture, Fails)
{
    FAIL() << "fails on purpose";
}

TEST(ExitCodeFixture, Passes)
{
    SUCCEED();
}

TEST(ExitCodeFixture, DISABLED_Passes)
{
    SUCCEED();
}
