#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The desktop's file manager and URL handlers: what the pages ask of the
// workspace ("show this file in its folder", "open this page").
//
// Revealing asks the file manager over D-Bus (org.freedesktop.FileManager1
// ShowItems) to open the file's folder with the file selected; when no file
// manager answers (none installed, the call fails), the file's folder is
// opened instead. Nothing here reads, moves or follows the file itself.
class Workspace
{
public:
    struct Environment
    {
        // Asks the file manager to show the item of `fileUri` (a fully
        // encoded file URL) and calls `done(answered)` once, on the main
        // thread, when the call has been answered without an error (true) or
        // has failed (false). Default: the session bus, asynchronously.
        std::function<void(const QString &fileUri, std::function<void(bool answered)> done)> showItems;
        // Opens a URL with the desktop's handler and says whether one took
        // it. No default: the core knows no desktop, so the caller that
        // links the GUI passes QDesktopServices::openUrl. Without one nothing
        // is opened (openUrl gives false; selectFile has no fallback).
        std::function<bool(const QUrl &url)> openUrl;
    };

    explicit Workspace(Environment environment = {});

    // Opens a file-manager window on `path`'s folder with the file selected
    // (the parent folder opened on its own when no file manager answers).
    // Returns at once; the outcome is not reported. An empty or relative path
    // does nothing. Main thread.
    void selectFile(const QString &path) const;

    // Opens `url` with the desktop's handler; false when none took it or
    // no opener was given. Main thread.
    bool openUrl(const QUrl &url) const;

    // The folder that holds `path` as a file URL (the fallback of
    // selectFile). Pure.
    static QUrl parentFolderUrl(const QString &path);

    // The default showItems: org.freedesktop.FileManager1.ShowItems([fileUri],
    // "") on the session bus, asynchronously (the file manager may be started
    // by the bus for it). `done(true)` once the call is answered without an
    // error; `done(false)` when it fails or no session bus is connected (then
    // at once). Main thread.
    static void showItemsOnSessionBus(const QString &fileUri, std::function<void(bool answered)> done);

private:
    Environment m_env;
};
