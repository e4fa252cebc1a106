#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// What a test binary returns once RUN_ALL_TESTS has given `result`:
// - 1, with a line on stderr, when no test ran at all (a filter, from
//   --gtest_filter or GTEST_FILTER, that matches nothing, a renamed test, an
//   unknown --gtest_ flag): a ctest that selects its tests by name must not
//   pass having checked nothing. --gtest_list_tests, which runs no test by
//   design, keeps `result`;
// - the skip code (TIDEWISP_TEST_SKIP_CODE, which ctest's SKIP_RETURN_CODE
//   names) when tests ran, none failed and every one of them skipped, so
//   ctest reports Skipped only then;
// - `result` otherwise. A skip beside a pass or a failure never turns the
//   binary's result into a skip.
// Main thread, after the run; changes nothing but stderr.
inline int testExitCode(int result)
{
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (GTEST_FLAG_GET(list_tests))
        return result;
    // RUN_ALL_TESTS gives 0 only when nothing failed.
    if (result == 0 && run.test_to_run_count() == 0) {
        const std::string filter = GTEST_FLAG_GET(filter);
        std::fprintf(stderr, "no test ran (filter \"%s\", %d tests in this binary): a run that checks nothing fails\n",
                     filter.c_str(), run.total_test_count());
        return 1;
    }
    const bool allSkipped = run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count();
    return result == 0 && allSkipped ? TIDEWISP_TEST_SKIP_CODE : result;
}
