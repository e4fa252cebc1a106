#pragma once

#include <functional>

// SIGTERM and SIGINT end the process at once (the session's log-out sends
// SIGTERM and waits; ignoring it ends in SIGKILL). The signal handler only
// writes the signal number to a pipe; `onSignal` runs on the main thread's
// event loop. The handler also restores the default action, so a second
// signal ends the process even when the event loop is stuck.
namespace TerminationSignals {

// Installs the handlers once per process (a later call only replaces
// `onSignal`). Returns false when the pipe or a handler could not be set up.
// Call from the main thread after the application object exists.
bool install(std::function<void(int signal)> onSignal);

} // namespace TerminationSignals
