#pragma once

#include "Platform/TrashIdentity.h"

#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Where the home's folders of the engines' tables ("~/Library/Caches",
// "~/Documents", "~/.Trash", ...) lie on this machine. The engines keep their
// literal "~"-paths; this is the one place that turns them into the
// freedesktop folders a Linux desktop really uses:
//
//   ~/Library/Caches               $XDG_CACHE_HOME            (~/.cache)
//   ~/Library/Preferences          $XDG_CONFIG_HOME           (~/.config)
//   ~/Library/Application Support  $XDG_DATA_HOME             (~/.local/share)
//   ~/Library/LaunchAgents         $XDG_CONFIG_HOME/autostart
//   ~/Desktop ~/Documents ~/Downloads ~/Music ~/Pictures ~/Movies
//                                  the user folders of user-dirs.dirs
//                                  (~/Videos for ~/Movies when it has none)
//   ~/.Trash                       $XDG_DATA_HOME/Trash/files
//   anything else                  literal, the home put for "~"
//
// The browser folders of Smart Clean's table go where Linux browsers keep
// their data (these rows win over the ones above):
//
//   ~/Library/Caches/Google/Chrome  $XDG_CACHE_HOME/google-chrome
//   ~/Library/Application Support/Google/Chrome/Default/Cache
//                                   $XDG_CACHE_HOME/google-chrome/Default/Cache
//   ~/Library/Caches/Firefox        $XDG_CACHE_HOME/mozilla/firefox
//   ~/Library/Application Support/Firefox/Profiles
//                                   ~/.mozilla/firefox
//   ~/Library/Caches/Microsoft Edge $XDG_CACHE_HOME/microsoft-edge
//
// A path below a mapped folder keeps its tail. Paths are compared and built
// as text (cleaned of "." and ".." and doubled or trailing slashes); nothing
// here resolves symbolic links.
class HomeFolders
{
public:
    // What the folders depend on: the home and the process's XDG variables.
    struct Environment
    {
        QString home; // absolute
        // XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME by name; a name that
        // is absent is unset.
        QMap<QString, QString> variables;

        // This process's home (QDir::homePath()) and XDG variables. Any
        // thread; reads the process environment, never a file.
        static Environment system();
    };

    // The six user folders the engines name.
    enum class UserFolder { Desktop, Documents, Downloads, Music, Pictures, Movies };

    // The folders of `environment`. Reads $XDG_CONFIG_HOME/user-dirs.dirs
    // once (at most 64 KiB; a missing or unreadable file means no entries);
    // every other member is then pure and safe to call from any thread.
    // Any thread; never writes anything.
    explicit HomeFolders(Environment environment);

    // The folders of this process's user: HomeFolders(Environment::system()).
    static HomeFolders system();

    // The home, cleaned.
    QString home() const { return m_home; }

    // The base folders. Each is its variable's value when that is set,
    // absolute, and neither the home, an ancestor of the home, nor "/";
    // otherwise the default under the home (~/.cache, ~/.config,
    // ~/.local/share). Never empty.
    QString cacheHome() const { return m_cache; }
    QString configHome() const { return m_config; }
    QString dataHome() const { return m_data; }
    // configHome() + "/autostart".
    QString autostartFolder() const;
    // The home trash, dataHome() + "/Trash", and its files folder.
    QString homeTrash() const;
    QString homeTrashFiles() const;

    // A user folder: its user-dirs.dirs entry, else the name under the home
    // ("Videos" for Movies). nullopt when the entry names the home itself or
    // an ancestor of it ("$HOME" is how the file says "no such folder"): no
    // engine may take the whole home for "Desktop".
    std::optional<QString> userFolder(UserFolder folder) const;

    // The path on this machine for `path`:
    // - "~" or "~/...": by the table above; a path at or below a user folder
    //   that is missing (see userFolder) gives nullopt, the caller then skips
    //   it as it skips a folder that does not exist;
    // - any other path (absolute ones, "~user/..."): unchanged.
    // Never touches the filesystem.
    std::optional<QString> resolve(const QString &path) const;

    // The entries of a user-dirs.dirs file, by name without the XDG_ and
    // _DIR ("DOCUMENTS" -> path), as the file writes them: lines
    // `XDG_NAME_DIR="$HOME/..."` or `XDG_NAME_DIR="/..."`, a backslash
    // taking the next byte literally; comments, blank lines and lines of any
    // other form (a relative path, an unclosed quote, a NUL, bytes that are
    // not UTF-8, text after the closing quote) are skipped; a later entry
    // of the same name wins. Paths come back cleaned, "$HOME" replaced by
    // `home`. Pure; any thread.
    static QMap<QString, QString> parseUserDirs(QByteArrayView bytes, const QString &home);

private:
    QString m_home;
    QString m_cache;
    QString m_config;
    QString m_data;
    QMap<QString, QString> m_userDirs;
};

// The rules every search of the home keeps, whatever resolved its folders.
namespace HomeFolderGuards {

// `startFolders` (cleaned) without those that would list a file twice: a
// folder equal to an earlier one, or inside another one of the list (user
// folders may nest: XDG_MUSIC_DIR="$HOME/Documents/Music"). The order of the
// rest is kept. Textual: "/a/bc" is not inside "/a/b". Pure; any thread.
QStringList withoutNested(const QStringList &startFolders);

// True when `name` is a topdir trash's name: ".Trash" or ".Trash-" followed
// by a user id. Pure; any thread.
bool isTopdirTrashName(QStringView name);

// True when `path` is, or holds, a trash no scan may offer and no fallback
// may remove. On the entry's canonical path (TrashIdentity::canonicalEntryPath:
// its folder resolved, its own name never followed): a folder of `trash` (the
// home trash, its files, its info) lies at or below it, or it is one of them
// by device and inode (a bind mount of one), or its name is a topdir trash's,
// or it is a real folder (not a link) whose direct entries include a topdir
// trash (a filesystem's top, such as a ~/.cache of its own). Any thread;
// reads the file system (realpath, lstat, one listing), never writes.
bool isOrHoldsTrash(const QString &path, const TrashIdentity &trash);

// True when `path` lies inside a trash: it, or a folder that really holds it
// (walking up from its canonical folder), is a folder of `trash` by device
// and inode, or a folder of its canonical path bears a topdir trash's name.
// So a trash reached through a link (XDG_DATA_HOME, XDG_CACHE_HOME or a user
// folder pointing into it) is still one. Any thread; reads the file system
// (realpath, lstat, stat), never writes.
bool isInTrash(const QString &path, const TrashIdentity &trash);

// isOrHoldsTrash || isInTrash, resolving the path once; the second form takes
// the path as the bytes of its names on disk. Any thread; reads only.
bool touchesTrash(const QString &path, const TrashIdentity &trash);
bool touchesTrash(const QByteArray &path, const TrashIdentity &trash);

} // namespace HomeFolderGuards
