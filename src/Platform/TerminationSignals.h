#pragma once

#include <functional>

// SIGTERM and SIGINT end the process at once (the session's log-out sends
// SIGTERM and waits; ignoring it ends in SIGKILL). The signal handler only
// writes the signal number to a pipe; a thread of its own reads it and runs
// `onSignal`, so a main thread that is busy (loading the interface, drawing
// its first frames, stuck) never holds the signal up, and one that has not
// entered its event loop yet never loses it. The handler also restores the
// default action, so a second signal ends the process whatever `onSignal`
// does.
namespace TerminationSignals {

// Installs the handlers once per process (a later call only replaces
// `onSignal`). Returns false when the pipe, the reading thread or a handler
// could not be set up. Call from the main thread. `onSignal` runs on the
// reading thread, never on the main thread and never inside the handler: it
// must not touch objects of the main thread (ending the process with
// `_exit` is what it is for).
bool install(std::function<void(int signal)> onSignal);

} // namespace TerminationSignals
