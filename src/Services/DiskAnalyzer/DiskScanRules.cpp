/*
 * Holds the walk's three name sets as function-local statics, each built on its first call and
 * returned by reference, and tests an entry against whichever set matches its parent's path: the
 * root "/" exactly, or a parent ending in "/Library" or "/Developer".
 */
#include "Services/DiskAnalyzer/DiskScanRules.h"

namespace DiskScanRules {

const NameSet &skipRoot()
{
    static const NameSet names = {
        "System", "usr", "bin", "sbin", "var",
        "private", "tmp", "etc", "dev", "Volumes",
        "opt", "cores", "Network", "automount", ".vol",
        // Where Linux mounts the other volumes, and its runtime state.
        "media", "mnt", "run",
    };
    return names;
}

const NameSet &skipLibrary()
{
    static const NameSet names = {
        "Caches", "Logs", "Saved Application State", "HTTPStorages", "Cookies", "Preferences",
        "WebKit", "Safari", "SafariSafeBrowsing", "Application Scripts", "Assistant", "Assistants",
        "Biome", "CallServices", "ColorPickers", "Colors", "Compositions", "ContainerManager",
        "Containers", "Group Containers", "DoNotDisturb", "DuetExpertCenter", "Favorites",
        "FontCollections", "Fonts", "FrontBoard", "GameKit", "HomeKit", "IdentityServices",
        "Input Methods", "IntelligencePlatform", "Intents", "Internet Plug-Ins", "Keyboard Layouts",
        "KeyboardServices", "LanguageModeling", "LaunchAgents", "LockdownMode", "PPM", "Passes",
        "PersonalizationPortrait", "PreferencePanes", "Printers", "PrivateCloudCompute", "Reminders",
        "ResponseKit", "Screen Savers", "Services", "Sharing", "Shortcuts", "Sounds", "Spelling",
        "Spotlight", "StatusKit", "Suggestions", "Translation", "Trial", "UnifiedAssetFramework",
        "Weather", "Daemon Containers", "com.apple.AppleMediaServices", "com.apple.aiml.instrumentation",
        "com.apple.appleaccountd", "com.apple.bluetooth.services.cloud", "com.apple.bluetoothuser",
        "com.apple.iTunesCloud", "com.apple.internal.ck", "homeenergyd", "iTunes", "org.swift.swiftpm",
        "studentd",
    };
    return names;
}

const NameSet &skipDeveloper()
{
    static const NameSet names = {"CoreSimulator", "Xcode", "UserData"};
    return names;
}

// The three tests are independent. "/Library" itself ends with "/Library", so the disk's own
// Library folder gets the Library set, while "/" gets only the root set. A parent such as
// "/x/MyLibrary" does not end with "/Library" and gets no set at all.
bool isSkipped(std::string_view parent, std::string_view name)
{
    if (parent == "/" && skipRoot().contains(name))
        return true;
    if (parent.ends_with("/Library") && skipLibrary().contains(name))
        return true;
    return parent.ends_with("/Developer") && skipDeveloper().contains(name);
}

// Must name exactly the parents that isSkipped tests: a parent left out here would have its skips
// ignored by a walk that relies on this answer to pass over the lookups.
bool hasRulesFor(std::string_view parent)
{
    return parent == "/" || parent.ends_with("/Library") || parent.ends_with("/Developer");
}

} // namespace DiskScanRules
