#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// The folders below which the App Uninstaller may remove something with
// administrator rights, and the text test every such path must pass first.
// It is used twice: by the engine before it asks for the privileged removal,
// and again by tidewisp-remove-helper (running as root) on the path it was
// given. So it is plain C++ with no Qt: the helper links nothing else. The
// engine's moves to the Trash need the same roots, but not the text test:
// the Trash takes any name, and no shell or administrator ever reads it.
//
// The roots, each ending with "/", in the order tested:
//   <root>/Applications/, <home>/Applications/, <home>/Library/,
//   the folders the home Library stands for on a freedesktop system
//   (<home>/.cache/, <home>/.config/, <home>/.local/share/, or the value of
//   XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME when it lies strictly
//   below the home), <root>/private/var/folders/, <root>/private/tmp/, and
//   the temporary folder with its links resolved.
// The home is the account's (the user database's), never $HOME. The home and
// the XDG folders are named where their links lead (the resolved paths the
// helper compares never hold a link); an XDG folder that then lies outside
// the home adds no root. A temporary folder that resolves to "/", to the
// home, or to a folder holding the home adds no root: it would open the
// whole machine or the whole home.
class RemovalAllowList
{
public:
    struct Environment
    {
        // The account's home, absolute. Empty, relative or "/": no root of
        // the home is added.
        std::string home;
        // XDG_CACHE_HOME, XDG_CONFIG_HOME and XDG_DATA_HOME by name; other
        // names are ignored, an absent name is unset.
        std::map<std::string, std::string> variables;
        // The temporary folder as the platform reports it; empty: none.
        std::string tempFolder;
        // Where the absolute roots ("/Applications", "/private/...") lie;
        // empty or "/" means the real ones.
        std::string rootFolder;
    };

    // The seventeen characters that make a path unacceptable anywhere in it.
    static constexpr std::string_view refusedCharacters = ";|&$`(){}<>\n\r*?\"\\";

    // The home of the account `uid` in the user database (getpwuid_r);
    // nullopt when there is no such account or it has no absolute home.
    // Any thread; reads the user database.
    static std::optional<std::string> accountHome(uid_t uid);

    // Computes the roots of `environment`. Resolves the links of the home,
    // the XDG folders and the temporary folder (realpath); of a home or XDG
    // folder that does not exist, the part that exists is resolved and the
    // rest kept as written; a temporary folder that cannot be resolved adds
    // no root. Reads the file system for that alone; any thread.
    explicit RemovalAllowList(const Environment &environment);

    // True when `path` may be removed: it begins with "/", holds neither
    // "..", nor a NUL, nor any of refusedCharacters, and lies strictly below
    // one of the roots (the path, with "/" appended unless it ends with one,
    // begins with the root and names something more than the root itself).
    // False for the home trash ($XDG_DATA_HOME/Trash, and ~/.local/share/Trash),
    // any folder holding it and anything inside it, and for a path with a
    // name of a topdir trash (".Trash", ".Trash-" and digits) in it: only
    // Smart Clean empties a trash. A case-sensitive text test: it never
    // touches the file system and never resolves links. Any thread.
    bool isPathAllowed(std::string_view path) const;

    // isPathAllowed without the character and ".." tests: true when `path`
    // names one place (namesOnePlace) and lies strictly below a root, and
    // is neither a trash, nor holds one, nor lies inside one, exactly as
    // isPathAllowed decides those. "Tom & Jerry (Beta)" or "Foo..Bar" below
    // a root may go to the Trash. Text only; any thread.
    bool mayMoveToTrash(std::string_view path) const;

    // The text rules alone: `path` begins with "/" and holds neither "..",
    // nor a NUL, nor any of refusedCharacters. Pure; any thread.
    static bool hasAcceptableText(std::string_view path);

    // `path` begins with "/", holds no NUL (the system would read a shorter
    // path) and no name ".." (a text comparison cannot place it). Pure; any
    // thread.
    static bool namesOnePlace(std::string_view path);

    // `path`, cleaned, with the links of the folder that holds it resolved
    // as the constructor resolves the home, and its last name kept as it is
    // (a link there is named, never followed): the spelling the roots are
    // compared with. A path that does not name one place (namesOnePlace)
    // comes back as given.
    // Reads the file system; any thread; never fails.
    static std::string withFolderResolved(std::string_view path);

    // The roots in the order tested, each ending with "/".
    const std::vector<std::string> &roots() const { return m_roots; }

    // `path` with doubled separators, "." names and a trailing "/" dropped
    // (".." is kept as it is); "/" stays "/". Pure; any thread.
    static std::string cleaned(std::string_view path);

private:
    std::vector<std::string> m_roots;
    std::vector<std::string> m_trashes;
};
