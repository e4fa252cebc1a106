#pragma once

#include <QList>

class QWindow;

// Which windows the app's hide / show rules act on, and how a window is
// brought forward. There is no Dock or activation policy here: "regular"
// (a Dock icon and a menu) means the main windows are on screen, "accessory"
// means they are hidden while the tray icon and its panel stay.
namespace WindowActivation {

// True for a top-level window of the ordinary kind (Qt::Window). Dialogs,
// tool windows (the tray panel), pop-ups, tool tips, splash screens and
// foreign or desktop windows are never regular: the hide, show and
// duplicate-closing rules leave them alone.
bool isRegularWindow(const QWindow *window);

// The application's regular windows in window-list order (the order the
// application created them); `visibleOnly` keeps those on screen (shown and
// not minimised).
QList<QWindow *> regularWindows(bool visibleOnly);

// Shows `window` if it is hidden or minimised, raises it and asks the window
// system to give it the keyboard focus. The window manager may refuse the
// focus (focus-stealing prevention); the window is raised regardless.
void bringToFront(QWindow *window);

} // namespace WindowActivation
