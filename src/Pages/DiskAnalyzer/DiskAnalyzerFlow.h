#pragma once

#include "Models/DiskAnalyzerState.h"
#include "Platform/FlowTimer.h"

#include <QObject>
#include <QString>

#include <memory>

class DiskAnalyzerViewModel;

// The Disk Analyzer page's flow: which screen is up, the progress the
// scanning screen shows (sampled every 0.15 s from the scan's progress, 1 at
// its end) with the curve it moves by, the 0.3 s hand-off to the results, and
// the page's entrance 0.1 s after it came up, on a FlowTimer (tests step it
// with a manual one).
//
// It belongs to one view model, whose scans it starts and whose progress it
// samples; the view model publishes its figures under the names QML binds,
// and every change here emits the view model's signal.
// A later scan drops the samples and the hand-off of an earlier one. Steps run
// only while the flow lives.
//
// Main thread only. Every write emits its change signal, also when the value
// stays the same (a sample that finds the progress unchanged excepted).
class DiskAnalyzerFlow : public QObject
{
    Q_OBJECT

public:
    // How the view moves to the shown progress: at once (the start's 0), an
    // ease-out (a sample) or a spring (the end).
    enum class Curve { Jump, EaseOut, Spring };

    static constexpr int kPollMs = 150;
    static constexpr int kHandOffMs = 300;
    static constexpr int kAppearMs = 100;

    // `page` outlives the flow.
    DiskAnalyzerFlow(DiskAnalyzerViewModel &page, std::shared_ptr<FlowTimer> timer);
    // Drops every pending step.
    ~DiskAnalyzerFlow() override;

    DiskAnalyzerState pageState() const { return m_pageState; }
    double shownProgress() const { return m_shownProgress; }
    Curve shownProgressCurve() const { return m_shownProgressCurve; }
    bool appearAnimation() const { return m_appearAnimation; }

    // What the view model's actions of the same names do (see there).
    void pageShown();
    void scanTarget(const QString &path);
    void scanAgain();

private:
    void setPageState(DiskAnalyzerState state);
    void setShownProgress(double value, Curve curve);
    void pollProgress(quint64 drive);

    DiskAnalyzerViewModel &m_page;
    std::shared_ptr<FlowTimer> m_timer;
    // Which scan the flow follows: a later one drops the earlier's samples
    // and hand-off.
    quint64 m_drive = 0;
    FlowTimer::StepId m_pollStep = 0;
    FlowTimer::StepId m_handOffStep = 0;

    DiskAnalyzerState m_pageState = DiskAnalyzerState::SelectTarget;
    double m_shownProgress = 0;
    Curve m_shownProgressCurve = Curve::Jump;
    bool m_appearAnimation = false;
};
