#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

// Drives Qt's animations (springs, behaviours, and QML Timers, which run on
// the same animation clock) by hand instead of by the display's frames: a
// test steps time and reads the state it means, never waiting a frame out.
//
// While only QML Timers run, Qt parks its animation driver and waits on a
// wall-clock timer instead; a silent endless animation is kept running while
// the driver is installed so that Timers, too, move only when stepped.
//
// Main thread only. Installed by install(), given back by uninstall() (also
// on destruction); never ticks on its own.
class SteppedAnimationDriver final : public QAnimationDriver
{
public:
    // One frame at 60 Hz: the step Qt's consistent timing also takes.
    static constexpr int kFrameMs = 16;

    SteppedAnimationDriver()
    {
        m_keepAwake.setStartValue(0.0);
        m_keepAwake.setEndValue(1.0);
        m_keepAwake.setDuration(1000);
        m_keepAwake.setLoopCount(-1);
    }
    ~SteppedAnimationDriver() override { uninstall(); }

    // Takes over Qt's animation clock. Qt keeps the driver installed first and
    // refuses another, so a driver already installed (a render loop's own,
    // `inPlace`) is uninstalled first, and installed again by uninstall().
    // Idempotent.
    void install(QAnimationDriver *inPlace = nullptr)
    {
        if (m_installed)
            return;
        if (inPlace) {
            inPlace->uninstall();
            m_displaced = inPlace;
        }
        QAnimationDriver::install();
        m_installed = true;
        m_keepAwake.start();
        settleEvents();
    }

    // Hands the clock back to Qt's own driver, or to the one install() set
    // aside. Idempotent.
    void uninstall()
    {
        if (!m_installed)
            return;
        m_keepAwake.stop();
        QAnimationDriver::uninstall();
        m_installed = false;
        if (m_displaced)
            m_displaced->install();
        m_displaced = nullptr;
    }

    bool installed() const { return m_installed; }

    // Runs `afterFrame` after each stepped frame's animations: what a real
    // frame does next (a window's layouts polished) happens on the display's
    // wall-clock timer, so a stepped test would otherwise race it.
    void setAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }

    // Steps animation time by `ms`, rounded up to whole frames; posted events
    // (animations register through queued calls) and deferred deletions are
    // handled before each frame, as the event loop would between frames.
    // Returns the milliseconds stepped. Does nothing (0) while not installed.
    int step(int ms)
    {
        if (!m_installed || ms <= 0)
            return 0;
        int stepped = 0;
        while (stepped < ms) {
            settleEvents();
            m_ms += kFrameMs;
            stepped += kFrameMs;
            advance();
            if (m_afterFrame)
                m_afterFrame();
        }
        settleEvents();
        return stepped;
    }

    qint64 elapsed() const override { return m_ms; }

private:
    static void settleEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QVariantAnimation m_keepAwake;
    QPointer<QAnimationDriver> m_displaced;
    std::function<void()> m_afterFrame;
    qint64 m_ms = 0;
    bool m_installed = false;
};
