#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QObject;

// Background and main-thread work queues. Long work runs on a global pool of
// its quality of service; results come back with Dispatch::main.
namespace Dispatch {

enum class QoS { UserInitiated, Utility };

// Runs `work` on the global pool of `qos`. Each quality has its own pool, and
// the pools are large enough that a long scan never holds back a short job.
void async(QoS qos, std::function<void()> work);

// Posts `work` to the main (GUI) thread's event loop. Posts run in the order
// they were made. Safe from any thread; dropped when there is no application.
void main(std::function<void()> work);

// Posts `work` to the main thread after `seconds` (negative counts as 0).
void mainAfter(double seconds, std::function<void()> work);

// Blocks until the global pools have no queued or running work, or until
// `msecs` passes (negative: no limit). Returns true when they are idle.
// For tests and orderly shutdown.
bool waitForGlobalQueues(int msecs = -1);

// The way back to the main thread for one owner (a QObject living on the main
// thread). Made on the main thread; copies are cheap and may travel to any
// thread. The owner is only ever looked at on the main thread, so a worker
// never touches it, not even to ask whether it still exists.
class Handoff
{
public:
    // A hand-off that delivers nothing (no owner).
    Handoff() = default;
    // Main thread (the owner's) only.
    explicit Handoff(QObject *owner);

    // Safe from any thread; returns at once. `deliver` runs later on the main
    // thread, in posting order with every other main-thread post, only if the
    // owner still exists when it comes to run; otherwise it is destroyed
    // there uncalled. Never runs `deliver` inline, even when called on the
    // main thread. Dropped when there is no application.
    void post(std::function<void()> deliver) const;

private:
    struct Guard;
    std::shared_ptr<const Guard> m_guard;
};

// The one way to run long work for a main-thread owner:
//     Dispatch::run(QoS::Utility, this,
//                   [input] { return measure(input); },           // pool thread
//                   [this, ticket](Result r) { ... });             // main thread
// Call on the main thread. `work` runs on the pool of `qos` and its result
// (copied or moved) is handed to `deliver` on the main thread, but only while
// `owner` still exists: the guard is made here and checked there, never on the
// pool. When the owner dies while `work` runs, `work` still runs to its end
// (it is not told; give it a RunGuard token to stop early), its result is
// dropped and `deliver` is destroyed uncalled on the main thread. A `work`
// returning void pairs with a `deliver` taking no argument. Both callables
// must be copyable (the pool stores a std::function). Stale runs of the same
// owner are not dropped here: check a RunGuard ticket inside `deliver`.
template <typename Work, typename Deliver>
void run(QoS qos, QObject *owner, Work work, Deliver deliver)
{
    using Result = std::invoke_result_t<Work &>;
    const Handoff back(owner);
    async(qos, [back, work = std::move(work), deliver = std::move(deliver)]() mutable {
        if constexpr (std::is_void_v<Result>) {
            work();
            back.post(std::move(deliver));
        } else {
            back.post([deliver = std::move(deliver), result = work()]() mutable { deliver(std::move(result)); });
        }
    });
}

// A private serial queue: blocks run one at a time, in submission order, on a
// thread of the queue's own (never the main thread).
class SerialQueue
{
public:
    explicit SerialQueue(QString label);
    // Runs every block already submitted, then stops the queue's thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Appends `work`; returns at once.
    void async(std::function<void()> work);
    // Appends `work` and waits until it has run. Called from the queue's own
    // thread (inside one of its blocks), runs `work` inline instead of
    // deadlocking. Never needs the main thread, so a main-thread caller cannot
    // deadlock on a pending main-queue post.
    void sync(const std::function<void()> &work);
    // The label given at construction (e.g. "com.quenthalory.tidewisp.cleaner").
    QString label() const;
    // True when called from inside a block of this queue.
    bool isCurrent() const;

private:
    struct State;
    std::shared_ptr<State> d;
};

} // namespace Dispatch
