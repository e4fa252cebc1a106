#include "EntranceWatch.h"

#include "Motion.h"

namespace {

// Polls in a row with nothing playing before the view counts as at rest: a
// finished animation often starts the next one from a queued call.
constexpr int kQuietPolls = 2;

} // namespace

EntranceWatch::EntranceWatch(QQuickWindow *window, QObject *root, int limitMs, std::function<void(bool)> done)
    : QObject(window)
    , m_window(window)
    , m_root(root)
    , m_limitMs(limitMs)
    , m_done(std::move(done))
{
    m_clock.start();
    connect(window, &QQuickWindow::frameSwapped, this, [this] { m_drawn = true; });
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &EntranceWatch::poll);
    m_poll.start();
}

void EntranceWatch::poll()
{
    if (!m_window) {
        finish(false);
        return;
    }
    const QObject *moving = Motion::firstPlaying(m_window->contentItem());
    if (!moving)
        moving = Motion::firstPlaying(m_root);
    const bool busy = !m_drawn || moving;
    m_quietPolls = busy ? 0 : m_quietPolls + 1;
    if (m_quietPolls >= kQuietPolls) {
        finish(true);
        return;
    }
    if (m_clock.elapsed() >= m_limitMs) {
        m_still = Motion::describe(moving);
        finish(false);
    }
}

void EntranceWatch::finish(bool settled)
{
    m_poll.stop();
    if (auto done = std::exchange(m_done, nullptr))
        done(settled);
}
