#pragma once

#include "Pages/SmartClean/SmartCleanViewModel.h"
#include "Platform/FlowTimer.h"

#include <QObject>

#include <functional>
#include <memory>

class SmartCleanParticleModel;

// The Smart Clean page's flow: the page state (idle, scanning, results,
// cleaning, done) behind the header buttons, the simulated scan progress, the
// clean progress, the particles and every delayed step between them, on a
// FlowTimer (tests step it with a manual one).
//
// It belongs to one view model, whose scan and clean it starts and whose
// results and error it reads; the view model publishes its figures under the
// names QML binds, and every change here emits the view model's signal. Its steps run only while it lives; each new scan cancels
// the steps of the one before, so an earlier scan never drives a later one.
//
// Main thread only. Every write emits its change signal, also when the value
// stays the same.
class SmartCleanFlow : public QObject
{
    Q_OBJECT

public:
    using PageState = SmartCleanViewModel::PageState;
    using ProgressCurve = SmartCleanViewModel::ProgressCurve;
    using CheckPhase = SmartCleanViewModel::CheckPhase;

    // `page` outlives the flow; `particles` too.
    SmartCleanFlow(SmartCleanViewModel &page, SmartCleanParticleModel *particles, std::shared_ptr<FlowTimer> timer,
                   std::function<double()> random);
    // Drops every pending step.
    ~SmartCleanFlow() override;

    PageState pageState() const { return m_pageState; }
    // Whether the latest state change ended a clean (its spring is damped 0.7,
    // every other 0.8).
    bool changedAtCleanEnd() const { return m_cleanEndSpring; }
    bool includeBrowserData() const { return m_includeBrowserData; }
    void setIncludeBrowserData(bool on);
    double scanProgress() const { return m_scanProgress; }
    ProgressCurve scanProgressCurve() const { return m_scanProgressCurve; }
    double cleanProgress() const { return m_cleanProgress; }
    qint64 cleaningBytes() const { return m_cleaningBytes; }
    bool appeared() const { return m_appeared; }
    CheckPhase doneCheckPhase() const { return m_doneCheckPhase; }

    // What the view model's actions of the same names do (see there).
    void appear();
    void scanNow();
    void cancelScan();
    void returnToIdle();
    void startCleaning();
    void cancelCleaning();

private:
    void changeState(PageState state, bool cleanEndSpring = false);
    void setScanProgress(double value, ProgressCurve curve);
    void scheduleScanTick();
    void scanFinished(bool found);
    void particleLoop();
    void cleanFinished(qint64 bytes);
    void setDoneCheckPhase(CheckPhase phase);

    SmartCleanViewModel &m_page;
    SmartCleanParticleModel *m_particles;
    std::shared_ptr<FlowTimer> m_timer;
    std::function<double()> m_random;

    PageState m_pageState = PageState::Idle;
    bool m_cleanEndSpring = false;
    bool m_includeBrowserData = false;
    double m_scanProgress = 0;
    ProgressCurve m_scanProgressCurve = ProgressCurve::None;
    double m_cleanProgress = 0;
    qint64 m_cleaningBytes = 0;
    bool m_appeared = false;
    bool m_appearing = false;
    CheckPhase m_doneCheckPhase = CheckPhase::Hidden;
    // The pending steps of the current scan (its tick and its hand-off): a
    // new scan cancels them.
    FlowTimer::StepId m_scanTick = 0;
    FlowTimer::StepId m_scanHandOff = 0;
    FlowTimer::StepId m_checkSettle = 0;
};
