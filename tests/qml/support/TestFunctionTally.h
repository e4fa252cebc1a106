#pragma once

// Counts the test functions a Qt Quick Test run enters, initTestCase and
// cleanupTestCase left out: a run that entered none checked nothing, however
// cleanly it ended. attach() hands Qt Test a logger of its own that writes
// nothing and only counts; the runner owns and deletes it when the run's
// logging stops. Main thread only.
class TestFunctionTally
{
public:
    // Adds the counting logger to Qt Test's loggers the first time it is
    // called (later calls do nothing). Call it once the runner has read its
    // arguments (it adds its own loggers then, and only when none is there)
    // and before any test case runs: from an engine hook, say.
    void attach();
    // How often a test function was entered so far (a function may count
    // more than once): 0 before attach(), and for a run whose filter matched
    // no function or whose files hold none.
    int entered() const { return m_entered; }

private:
    bool m_attached = false;
    int m_entered = 0;
};
