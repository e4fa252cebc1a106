// tidewisp-remove-helper: the App Uninstaller's removal with administrator
// rights. Tidewisp starts it through pkexec, never through a shell:
//
//   pkexec tidewisp-remove-helper [--xdg NAME=VALUE]... -- PATH
//
// It runs as root, so it trusts nothing of its caller: the home is that of
// the user pkexec names in PKEXEC_UID, read from the user database (never
// $HOME, which pkexec resets anyway); the XDG values only ever name folders
// strictly below that home; the path must pass the same allow-list as in the
// app, before and after its links are resolved; no symbolic link in the
// path is followed; every entry of the tree must belong to that user or to
// root (what another ordinary user owns is theirs to remove); no trash, and
// no mount below the allowed root, is touched; the allowed root is one the
// path lies strictly below, never the path itself, whoever named it; a root
// the XDG values name counts as the user's own storage only where its mount
// below the home has a top folder of that user's. The allow-list names the
// home and the XDG folders where their links lead, so the caller passes the
// path with the links of its folder resolved. Exit status 0 when the path is
// gone; 1 with a message on the merged output otherwise; 2 for a call it does
// not understand.

#include "NoFollowRemoval.h"
#include "Platform/PathRules.h"
#include "RemovalSeam.h"
#include "Services/Uninstaller/RemovalAllowList.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


namespace {

int refuse(const std::string &message, int status = 1)
{
    std::fprintf(stderr, "tidewisp-remove-helper: %s\n", message.c_str());
    return status;
}

bool parseUid(const char *text, uid_t &uid)
{
    if (!text || !*text)
        return false;
    unsigned long long value = 0;
    for (const char *p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + unsigned(*p - '0');
        if (value > 0xFFFFFFFEull)
            return false;
    }
    uid = uid_t(value);
    return true;
}

// The root `real` lies strictly below: the longest that holds it, for roots
// may nest (an XDG folder below another root). A root that is `real` itself
// is passed over, so the path is judged by the roots above it and the mounts
// between: a caller naming the very path as a root would otherwise leave no
// folder between root and path to look at. Without its trailing "/"; empty
// when no root lies above `real`.
std::string allowedRoot(const RemovalAllowList &allowList, const std::string &real)
{
    std::string best;
    const std::string candidate = real + "/";
    for (const std::string &root : allowList.roots()) {
        if (root.size() > best.size() && candidate.size() > root.size() && candidate.compare(0, root.size(), root) == 0)
            best = root;
    }
    while (best.size() > 1 && best.back() == '/')
        best.pop_back();
    return best;
}

// The home trash's folders by identity (the trash, its files and its info),
// in the data folder the caller names and in the default one: a link, or
// another spelling of the same folder, is still the trash. Links are followed
// here, which can only add folders to refuse.
std::vector<NoFollowRemoval::Identity> homeTrashes(const RemovalAllowList::Environment &environment)
{
    std::vector<std::string> dataFolders{environment.home + "/.local/share"};
    const auto data = environment.variables.find("XDG_DATA_HOME");
    if (data != environment.variables.end() && !data->second.empty() && data->second.front() == '/')
        dataFolders.push_back(data->second);
    std::vector<NoFollowRemoval::Identity> trashes;
    for (const std::string &folder : dataFolders) {
        for (const NoFollowRemoval::Identity &trash : PathRules::homeTrashFolders(folder + "/Trash"))
            trashes.push_back(trash);
    }
    return trashes;
}

// True when `root` (as allowedRoot gives it) is not one of the roots the
// allow-list has without the caller's XDG values: the caller named it.
bool isNamedByCaller(const std::string &root, const RemovalAllowList::Environment &environment)
{
    RemovalAllowList::Environment defaults = environment;
    defaults.variables.clear();
    const RemovalAllowList plainList(defaults);
    for (const std::string &plain : plainList.roots()) {
        if (plain == root + "/")
            return false;
    }
    return true;
}

// `home` with its links resolved, as the allow-list names it.
std::string resolvedHome(const std::string &home)
{
    char *resolved = ::realpath(home.c_str(), nullptr);
    if (!resolved)
        return RemovalAllowList::cleaned(home);
    const std::string out = resolved;
    std::free(resolved);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    RemovalAllowList::Environment environment;
    std::string path;
    bool havePath = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--xdg" && i + 1 < argc) {
            const std::string pair = argv[++i];
            const size_t equals = pair.find('=');
            if (equals == std::string::npos)
                return refuse("--xdg takes NAME=VALUE", 2);
            environment.variables[pair.substr(0, equals)] = pair.substr(equals + 1);
        } else if (argument == "--" && i + 2 == argc) {
            path = argv[++i];
            havePath = true;
        } else {
            return refuse("usage: tidewisp-remove-helper [--xdg NAME=VALUE]... -- PATH", 2);
        }
    }
    if (!havePath)
        return refuse("usage: tidewisp-remove-helper [--xdg NAME=VALUE]... -- PATH", 2);

    uid_t uid = 0;
    const char *pkexecUid = std::getenv("PKEXEC_UID");
    if (!pkexecUid)
        return refuse("PKEXEC_UID is not set: this helper runs only through pkexec");
    if (!parseUid(pkexecUid, uid))
        return refuse("PKEXEC_UID is not a user id");
    const std::optional<std::string> home = RemovalAllowList::accountHome(uid);
    if (!home)
        return refuse("user " + std::string(pkexecUid) + " has no home in the user database");
    environment.home = *home;
    // The platform's temporary folder: $TMPDIR, else /tmp. pkexec clears
    // TMPDIR, so under it this is /tmp, resolved by the allow-list.
    const char *tmp = std::getenv("TMPDIR");
    environment.tempFolder = tmp && *tmp ? tmp : "/tmp";

    const RemovalAllowList allowList(environment);
    if (!allowList.isPathAllowed(path))
        return refuse(path + ": not in a folder Tidewisp may remove from");

    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return refuse(path + ": " + std::strerror(errno));
    const std::string real = resolved;
    std::free(resolved);
    if (!allowList.isPathAllowed(real))
        return refuse(path + ": resolves to " + real + ", not in a folder Tidewisp may remove from");
    if (real != RemovalAllowList::cleaned(path))
        return refuse(path + ": holds a symbolic link");
    NoFollowRemoval::Rules rules;
    rules.owner = uid;
    rules.root = allowedRoot(allowList, real);
    rules.rootNamedByCaller = isNamedByCaller(rules.root, environment);
    rules.home = resolvedHome(environment.home);
    rules.trashes = homeTrashes(environment);
    rules.seam = removalSeam();
    const NoFollowRemoval::Outcome outcome = NoFollowRemoval::remove(real, rules);
    if (!outcome.removed)
        return refuse(outcome.error);
    return 0;
}
