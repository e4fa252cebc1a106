#include "TestSupport.h"

#include <gtest/gtest.h>

// A test that runs one of its own disabled tests again in a child (runAlone,
// runInPrivateMounts, runAsUser, runWithStackLimit) names it by a string no
// compiler checks. Once that test is renamed, the child runs nothing: its
// parent must then fail, never pass having checked nothing.

// Run in a child by the test below.
TEST(ChildRun, DISABLED_Passes)
{
    SUCCEED();
}

TEST(ChildRun, AChildPassesOnlyWhenTheTestItNamesRan)
{
    struct Case
    {
        const char *test;
        bool passes;
    };
    for (const Case &c : {Case{"ChildRun.DISABLED_Passes", true}, Case{"ChildRun.DISABLED_Pases", false}}) {
        const TestSupport::ChildRun run = TestSupport::runAlone(QLatin1String(c.test));
        EXPECT_EQ(run.passedOne(), c.passes) << c.test << "\n" << run.output.toStdString();
        EXPECT_EQ(run.status == 0, c.passes) << c.test << "\n" << run.output.toStdString();
        if (!c.passes)
            EXPECT_TRUE(run.output.contains("no test ran")) << run.output.toStdString();
    }
}
