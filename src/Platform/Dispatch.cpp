#include "Platform/Dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Dispatch {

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
    pool(qos)->start(std::move(work));
}

void main(std::function<void()> work)
{
    if (!work)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Queued calls to one receiver are delivered in posting order.
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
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
