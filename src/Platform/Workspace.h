#pragma once

#include <QDBusConnection>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The desktop's file manager, as the pages need it: show an item selected in
// its folder. The file manager is asked over D-Bus
// (org.freedesktop.FileManager1.ShowItems); where no file manager answers to
// that name, the item's parent folder is opened instead.
class Workspace
{
public:
    struct Environment
    {
        // The bus the file manager is looked up on; unset: the session bus.
        std::optional<QDBusConnection> bus;
        // Opens a URL with the desktop's default handler (the caller's GUI
        // layer gives QDesktopServices::openUrl); empty: there is no
        // fallback and nothing opens.
        std::function<bool(const QUrl &url)> openUrl;
    };

    // Reveals `path` (taken as it is, also when nothing exists there any
    // more). When a FileManager1 service is registered on the bus, sends it
    // ShowItems with the path's file URL and an empty startup id, without
    // waiting for its answer, and returns true. Otherwise opens the parent
    // folder's URL through `openUrl` and returns what it returned (false
    // without an opener). An empty path does nothing and returns false. Main thread; never follows, reads or
    // changes the file.
    static bool revealInFileManager(const QString &path, const Environment &environment = {});
};
