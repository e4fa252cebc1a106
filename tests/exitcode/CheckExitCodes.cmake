# Runs a test binary (BINARY) with each set of arguments below and checks
# what it returns.
# KIND=gtest: the exit code fixture (ExitCodeFixture.cpp) on a GoogleTest
# main: the skip code (SKIP_CODE) only when every test it ran skipped, a
# failure when no test ran at all (a filter, given as a flag or through
# GTEST_FILTER, that matches nothing), 0 for a listing.
# KIND=qml: a Qt Quick Test binary on the files of qml/ (QML): a failure when
# no test function ran, 0 for a listing.
# A NAME=VALUE word is set in the binary's environment; GTEST_FILTER is unset
# otherwise.
# Usage: cmake -DKIND=gtest -DBINARY=<fixture> -DSKIP_CODE=<code> -P CheckExitCodes.cmake
#        cmake -DKIND=qml -DBINARY=<qmltest binary> -DQML=<folder> -P CheckExitCodes.cmake
if(KIND STREQUAL "gtest")
  set(cases
    "--gtest_filter=ExitCodeFixture.Skips|${SKIP_CODE}"
    "--gtest_filter=ExitCodeFixture.Skips:ExitCodeFixture.Fails|1"
    "--gtest_filter=ExitCodeFixture.Skips:ExitCodeFixture.Passes|0"
    "--gtest_filter=ExitCodeFixture.Passes|0"
    "--gtest_filter=*|1"
    "--gtest_filter=NoSuchTest.Anywhere|1"
    "GTEST_FILTER=NoSuchTest.Anywhere|1"
    "GTEST_FILTER=-ExitCodeFixture.*|1"
    "--gtest_filter=ExitCodeFixture.DISABLED_Passes|1"
    "--gtest_filter=ExitCodeFixture.DISABLED_Passes --gtest_also_run_disabled_tests|0"
    "--gtest_filter=ExitCodeFixture.DISABLED_Misspelt --gtest_also_run_disabled_tests|1"
    "--gtest_list_tests|0"
    "--gtest_list_tests --gtest_filter=NoSuchTest.Anywhere|0")
elseif(KIND STREQUAL "qml")
  set(cases
    "-input ${QML}/tst_OneTestFunction.qml|0"
    "-input ${QML}/tst_NoTestFunction.qml|1"
    "-input ${QML}|0"
    "-input ${QML}/tst_NoTestFunction.qml -functions|0")
else()
  message(FATAL_ERROR "KIND is gtest or qml, not \"${KIND}\"")
endif()
set(failed FALSE)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 given)
  list(GET parts 1 expected)
  separate_arguments(words UNIX_COMMAND "${given}")
  set(env)
  set(args)
  foreach(word IN LISTS words)
    if(word MATCHES "^[A-Z_]+=")
      list(APPEND env "${word}")
    else()
      list(APPEND args "${word}")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=GTEST_FILTER ${env} "${BINARY}" ${args}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "${given} returned ${code}, not ${expected}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the test main's exit codes are wrong")
endif()
