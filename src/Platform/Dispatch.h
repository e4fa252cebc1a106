#pragma once

#include <QString>

#include <functional>
#include <memory>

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

// A private serial queue: blocks run one at a time, in submission order, on a
// thread of the queue's own (never the main thread).
class SerialQueue
{
public:
    explicit SerialQueue(QString label, QoS qos = QoS::Utility);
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
