#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

// Tells when a freshly shown view has come to rest: its first frame drawn and
// no entrance left to play, that is no finite animation running and no
// single-shot Timer pending (which is how a delayed entrance waits) anywhere
// in the window's items or the objects they hold. Endless animations (a
// pulse, a spinner) and repeating timers never end, so they do not count.
//
// Main thread only. The wait is bounded: `done` runs once, with true when the
// view settled, false when `limitMs` passed first (or the window went away).
// Never grabs or changes the view itself.
class EntranceWatch : public QObject
{
    Q_OBJECT

public:
    EntranceWatch(QQuickWindow *window, QObject *root, int limitMs, std::function<void(bool settled)> done);

    // What was still moving when the wait ran out (Motion::describe); empty
    // when the view settled.
    QString stillMoving() const { return m_still; }

private:
    void poll();
    void finish(bool settled);

    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_root;
    int m_limitMs;
    std::function<void(bool)> m_done;
    QElapsedTimer m_clock;
    QTimer m_poll;
    bool m_drawn = false;
    int m_quietPolls = 0;
    QString m_still;
};
