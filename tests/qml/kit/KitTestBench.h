#pragma once

// The kit's test bench, reachable from QML as the singleton KitTestBench
// (import Tidewisp.Test): an animation clock a test steps by hand, so a
// spring, a staggered delay or a Timer is read at the moment a test names
// instead of being waited out in real frames; and whether a view is still
// moving, for a wait that ends when it comes to rest.
//     function init() { KitTestBench.takeAnimationClock() }
//     function cleanup() { KitTestBench.releaseAnimationClock() }
//     const ms = KitTestBench.advanceAnimationsUntil(() => ring.animatedProgress > 0, 1000)

#include "Motion.h"
#include "SteppedAnimationDriver.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QtQml>
#include <private/qabstractanimation_p.h>
#include <private/qquickitem_p.h>
#include <private/qquickwindow_p.h>
#include <private/qsgrenderloop_p.h>

class KitTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A stepped frame ends, as a drawn one does, with every window's layouts
    // polished (positioners and layouts place their items then), so sizes
    // read after a step are those the frame would draw.
    KitTestBench()
    {
        m_driver.setAfterFrame([] {
            for (QWindow *window : QGuiApplication::topLevelWindows()) {
                if (auto *quick = qobject_cast<QQuickWindow *>(window))
                    QQuickWindowPrivate::get(quick)->polishItems();
            }
        });
    }
    ~KitTestBench() override { releaseAnimationClock(); }

    // Main thread only, like everything here. Until taken, animations run on
    // Qt's own clock; once taken they move only through the calls below.
    // Qt's consistent timing, which QML tests run with, counts a fixed frame
    // for every update however it comes (an animation that starts catches up
    // with one), so while taken time is the stepped time alone.
    // A threaded render loop (OpenGL on a display; offscreen draws on this
    // thread without one) installs an animation driver of its own here, which
    // moves animations only as its frames are drawn, by the wall clock: it is
    // set aside while the clock is taken, or stepping would move nothing and
    // an animation would end only as fast as the loop draws.
    Q_INVOKABLE void takeAnimationClock()
    {
        if (m_driver.installed())
            return;
        QUnifiedTimer *timer = QUnifiedTimer::instance(true);
        timer->setConsistentTiming(false);
        QAnimationDriver *inPlace = nullptr;
        if (QSGRenderLoop *loop = QSGRenderLoop::instance();
            loop && loop->animationDriver() && timer->canUninstallAnimationDriver(loop->animationDriver()))
            inPlace = loop->animationDriver();
        m_driver.install(inPlace);
        if (!timer->canUninstallAnimationDriver(&m_driver))
            qFatal("KitTestBench: another animation driver holds Qt's animation clock; stepping would move nothing");
    }
    // Gives the clock back to Qt, consistent timing on again (also when the
    // bench goes away). Does nothing when the clock is not taken.
    Q_INVOKABLE void releaseAnimationClock()
    {
        if (!m_driver.installed())
            return;
        m_driver.uninstall();
        QUnifiedTimer::instance(true)->setConsistentTiming(true);
    }

    // Steps animation time by `ms` (whole 16 ms frames, rounded up); returns
    // the milliseconds stepped, 0 while the clock is not taken.
    Q_INVOKABLE int advanceAnimations(int ms) { return m_driver.step(ms); }

    // Steps frame by frame until `condition()` is true, checking it before
    // each frame. Returns the milliseconds stepped by then (0 when it already
    // held), or -1 once `limitMs` have passed without it, or when the clock
    // is not taken. Never waits on the wall clock.
    Q_INVOKABLE int advanceAnimationsUntil(QJSValue condition, int limitMs)
    {
        if (!m_driver.installed() || !condition.isCallable())
            return -1;
        for (int stepped = 0;; stepped += SteppedAnimationDriver::kFrameMs) {
            const QJSValue held = condition.call();
            if (held.isError()) {
                qWarning("advanceAnimationsUntil: %s", qPrintable(held.toString()));
                return -1;
            }
            if (held.toBool())
                return stepped;
            if (stepped >= limitMs)
                return -1;
            m_driver.step(SteppedAnimationDriver::kFrameMs);
        }
    }

    // For a test that needs only where animations end, not how they move
    // (a page's entrance before its buttons are clicked): takes the clock
    // unless the test already holds it, steps until `condition()` is true
    // as advanceAnimationsUntil does, and gives the clock back if it took
    // it. Returns the milliseconds stepped, or -1 past `limitMs`. Never waits
    // on the wall clock, and draws no frame of its own.
    Q_INVOKABLE int settleAnimationsUntil(QJSValue condition, int limitMs)
    {
        const bool took = !m_driver.installed();
        takeAnimationClock();
        const int stepped = advanceAnimationsUntil(std::move(condition), limitMs);
        if (took)
            releaseAnimationClock();
        return stepped;
    }

    // Whether anything under `root` still plays an animation that ends or
    // waits on a one-shot Timer (Motion::playing). False for null.
    Q_INVOKABLE bool playing(QObject *root) const { return Motion::playing(root); }
    // What under `root` still plays (Motion::describe), or "" when nothing does.
    Q_INVOKABLE QString stillMoving(QObject *root) const
    {
        const QObject *moving = Motion::firstPlaying(root);
        return moving ? Motion::describe(moving) : QString();
    }

    // Whether the window showing `item` has a frame to draw: an item changed
    // since the last frame, or a layout waits for its polish. False for an
    // item in no window. waitForRendering waits out its whole time-out when
    // no frame is due, so a test that means "once what changed is drawn"
    // asks this first:
    //     if (KitTestBench.frameDue(list)) waitForRendering(list)
    // Main thread only; changes nothing.
    Q_INVOKABLE bool frameDue(QQuickItem *item) const
    {
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window)
            return false;
        const QQuickWindowPrivate *d = QQuickWindowPrivate::get(window);
        return d->dirtyItemList != nullptr || !d->itemsToPolish.isEmpty();
    }

    // Draws the frame `item`'s window has due (frameDue), at once: the frame
    // the window's next update request would draw, without waiting out the
    // frame interval after which the platform sends that request. Returns
    // whether a frame was due. For tests that step animations and draw every
    // step; main thread only.
    Q_INVOKABLE bool drawDueFrame(QQuickItem *item) const
    {
        if (!frameDue(item))
            return false;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(item->window(), &request);
        return true;
    }

    // Whether `item` is drawn: it and every item above it visible and not
    // culled, and its opacity times theirs above 0. A view's pooled delegate
    // is culled, not hidden: its `visible` stays true while nothing of it is
    // drawn or takes input. False for null or an item in no window.
    Q_INVOKABLE bool drawn(QQuickItem *item) const
    {
        if (!item || !item->window())
            return false;
        qreal opacity = 1;
        for (const QQuickItem *up = item; up; up = up->parentItem()) {
            if (!up->isVisible() || QQuickItemPrivate::get(up)->culled)
                return false;
            opacity *= up->opacity();
        }
        return opacity > 0;
    }

    // Whether `item` can take a click: it and every item above it visible,
    // enabled and not culled, whatever its opacity (an item faded to nothing
    // still takes clicks). False for null or an item in no window.
    Q_INVOKABLE bool takesInput(QQuickItem *item) const
    {
        if (!item || !item->window())
            return false;
        for (const QQuickItem *up = item; up; up = up->parentItem()) {
            if (!up->isVisible() || !up->isEnabled() || QQuickItemPrivate::get(up)->culled)
                return false;
        }
        return true;
    }

private:
    SteppedAnimationDriver m_driver;
};
