#include "Platform/Dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace Dispatch {

namespace {

// The distribution's Qt is not built with ThreadSanitizer, so the locks inside
// its pools and event queue are invisible to it: it cannot see that what a
// poster wrote before posting a job happens before the job runs, nor that a
// finished job happens before waitForGlobalQueues() returns. These two say so,
// on the job's own object, which our code makes before the hand-over and reads
// only after it, so a race in our own frames is still reported and a hand-over
// through Qt is not. Nothing in other builds.
void handedOver([[maybe_unused]] const void *key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void *>(key));
#endif
}

void takenOver([[maybe_unused]] const void *key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void *>(key));
#endif
}

// Released by every pool job as it ends; acquired once the pools are idle.
char g_poolJobsEnded;

// A job for a pool; the pool deletes it after run().
class PoolJob final : public QRunnable
{
public:
    explicit PoolJob(std::function<void()> work)
        : m_work(std::move(work))
    {
        setAutoDelete(true);
    }

    void run() override
    {
        takenOver(this);
        m_work();
        // What the job held goes before its end is announced.
        m_work = nullptr;
        handedOver(&g_poolJobsEnded);
    }

private:
    std::function<void()> m_work;
};

// A job for the main thread, posted as an event to MainReceiver.
class MainJob final : public QEvent
{
public:
    explicit MainJob(std::function<void()> work)
        : QEvent(kind())
        , work(std::move(work))
    {
    }

    static QEvent::Type kind()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    std::function<void()> work;
};

// Runs MainJobs on the main thread, in posting order (events to one receiver
// arrive in the order they were posted).
class MainReceiver final : public QObject
{
public:
    bool event(QEvent *e) override
    {
        // Before anything of the event is read: the poster wrote all of it.
        takenOver(e);
        if (e->type() != MainJob::kind())
            return QObject::event(e);
        static_cast<MainJob *>(e)->work();
        return true;
    }
};

// The receiver of the running application's main thread. One is made as each
// application starts, on its thread, and retired as it ends; posts are made
// under the lock, so none reaches a receiver after its application has begun
// to end, and none slips into the event queue a later application of the same
// process would run. Never destroyed itself: post routines use it at exit.
struct MainSide
{
    std::mutex mutex;
    MainReceiver *receiver = nullptr;
};

MainSide &mainSide()
{
    static auto *side = new MainSide;
    return *side;
}

// A post routine: the first thing an ending application does, on its thread.
void retireMainReceiver()
{
    MainReceiver *gone = nullptr;
    {
        const std::lock_guard lock(mainSide().mutex);
        gone = std::exchange(mainSide().receiver, nullptr);
    }
    // Outside the lock: deleting the receiver destroys the jobs still waiting
    // for it, uncalled, and what they hold may post again (and be dropped).
    delete gone;
}

// A start-up routine: runs in every application's construction, on its thread
// (or at once, when this library is loaded into a running application).
void startMainReceiver()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    {
        const std::lock_guard lock(mainSide().mutex);
        if (mainSide().receiver)
            return; // this application has one
        mainSide().receiver = new MainReceiver;
        mainSide().receiver->moveToThread(app->thread());
    }
    qAddPostRoutine(retireMainReceiver);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startMainReceiver)

namespace {

// A QThreadPool has a hard thread cap, unlike GCD's elastic pools: size it so
// that a long scan, a periodic sampling pass and a removal waiting on a
// password prompt still leave threads for short jobs.
int poolSize()
{
    const int cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max(8, 4 * cores);
}

QThreadPool *pool(QoS qos)
{
    // Never destroyed: like GCD's global queues they live as long as the
    // process, and destroying them at exit would block on a running scan.
    static QThreadPool *userInitiated = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(poolSize());
        p->setObjectName(QStringLiteral("dispatch.user-initiated"));
        return p;
    }();
    static QThreadPool *utility = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(poolSize());
        p->setObjectName(QStringLiteral("dispatch.utility"));
        return p;
    }();
    return qos == QoS::UserInitiated ? userInitiated : utility;
}

} // namespace

void async(QoS qos, std::function<void()> work)
{
    if (!work)
        return;
    auto *job = new PoolJob(std::move(work));
    handedOver(job);
    pool(qos)->start(job);
}

void main(std::function<void()> work)
{
    if (!work)
        return;
    const std::lock_guard lock(mainSide().mutex);
    if (!mainSide().receiver)
        return; // dropped: `work` goes as this returns, after the lock
    auto *job = new MainJob(std::move(work));
    handedOver(job);
    QCoreApplication::postEvent(mainSide().receiver, job);
}

void mainAfter(double seconds, std::function<void()> work)
{
    if (!work)
        return;
    const int ms = seconds > 0 ? int(std::min(seconds * 1000.0 + 0.5, 2147483647.0)) : 0;
    // The timer is started on the main thread itself: a timer cannot be
    // started from a worker thread for an object that lives on the main one.
    main([ms, work = std::move(work)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
    });
}

bool waitForGlobalQueues(int msecs)
{
    QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    const bool a = pool(QoS::UserInitiated)->waitForDone(deadline.remainingTime());
    const bool b = pool(QoS::Utility)->waitForDone(deadline.remainingTime());
    if (a && b)
        takenOver(&g_poolJobsEnded);
    return a && b;
}

struct Handoff::Guard
{
    // Written once on the main thread; read only there.
    QPointer<QObject> owner;
};

Handoff::Handoff(QObject *owner)
{
    Q_ASSERT_X(!owner || owner->thread() == QThread::currentThread(), "Dispatch::Handoff",
               "a hand-off is made on its owner's thread");
    if (owner) {
        auto guard = std::make_shared<Guard>();
        guard->owner = owner;
        m_guard = std::move(guard);
    }
}

void Handoff::post(std::function<void()> deliver) const
{
    if (!deliver || !m_guard)
        return;
    main([guard = m_guard, deliver = std::move(deliver)] {
        if (guard->owner)
            deliver();
    });
}

struct SerialQueue::State
{
    QString label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> pending;
    bool stopping = false;
    std::thread thread;

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !pending.empty(); });
                if (pending.empty())
                    return; // stopping, and everything submitted has run
                job = std::move(pending.front());
                pending.pop_front();
            }
            job();
        }
    }
};

SerialQueue::SerialQueue(QString label)
    : d(std::make_shared<State>())
{
    // One thread of its own: the queue never waits for a pool slot, and its
    // blocks never need the main thread.
    d->label = std::move(label);
    // The thread holds the state too, so a queue destroyed from one of its own
    // blocks stays valid until that block returns.
    d->thread = std::thread([s = d] { s->run(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    if (d->thread.get_id() == std::this_thread::get_id())
        d->thread.detach(); // destroyed from one of its own blocks
    else if (d->thread.joinable())
        d->thread.join();
}

void SerialQueue::async(std::function<void()> work)
{
    if (!work)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->pending.push_back(std::move(work));
    }
    d->wake.notify_one();
}

void SerialQueue::sync(const std::function<void()> &work)
{
    if (!work)
        return;
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    async([&] {
        work();
        std::lock_guard lock(doneMutex);
        done = true;
        doneWake.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

QString SerialQueue::label() const
{
    return d->label;
}

bool SerialQueue::isCurrent() const
{
    return d->thread.get_id() == std::this_thread::get_id();
}

} // namespace Dispatch
