# Runs the exit code fixture (BINARY) with each filter below and checks what
# it returns: the skip code (SKIP_CODE) only when every test it ran skipped.
# Usage: cmake -DBINARY=<fixture> -DSKIP_CODE=<code> -P CheckExitCodes.cmake
set(cases
  "ExitCodeFixture.Skips|${SKIP_CODE}"
  "ExitCodeFixture.Skips:ExitCodeFixture.Fails|1"
  "ExitCodeFixture.Skips:ExitCodeFixture.Passes|0"
  "ExitCodeFixture.Passes|0"
  "*|1"
  "NoSuchTest.Anywhere|0")
set(failed FALSE)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 filter)
  list(GET parts 1 expected)
  execute_process(COMMAND "${BINARY}" "--gtest_filter=${filter}" RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "--gtest_filter=${filter} returned ${code}, not ${expected}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the test main's exit codes are wrong")
endif()
