/*
 * Narrows the application's top-level windows to the ordinary kind, optionally to those on screen,
 * and brings one forward: it clears minimisation, shows the window, raises it and requests focus.
 */
#include "Platform/Desktop/WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

namespace WindowActivation {

bool isRegularWindow(const QWindow *window)
{
    if (!window || !window->isTopLevel())
        return false;
    // An exact type comparison, so Qt::Dialog and the other types whose value includes the Window
    // bit fail it.
    return window->type() == Qt::Window;
}

QList<QWindow *> regularWindows(bool visibleOnly)
{
    QList<QWindow *> out;
    const QWindowList all = QGuiApplication::topLevelWindows();
    for (QWindow *window : all) {
        if (!isRegularWindow(window))
            continue;
        // A minimised window can still report isVisible(), so its visibility state is checked as
        // well.
        if (visibleOnly && (!window->isVisible() || window->visibility() == QWindow::Minimized))
            continue;
        out.append(window);
    }
    return out;
}

void bringToFront(QWindow *window)
{
    if (!window)
        return;
    // Un-minimise without losing a maximised or full-screen state.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->requestActivate();
}

} // namespace WindowActivation
