#pragma once

#include <gtest/gtest.h>

// What a test binary returns once RUN_ALL_TESTS has given `result`: the skip
// code (TIDEWISP_TEST_SKIP_CODE, which ctest's SKIP_RETURN_CODE names) when
// tests ran, none failed and every one of them skipped, so ctest reports
// Skipped only then; `result` otherwise. A skip beside a pass or a failure
// never turns the binary's result into a skip. Main thread, after the run;
// changes nothing.
inline int testExitCode(int result)
{
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    // RUN_ALL_TESTS gives 0 only when nothing failed.
    const bool allSkipped = run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count();
    return result == 0 && allSkipped ? TIDEWISP_TEST_SKIP_CODE : result;
}
