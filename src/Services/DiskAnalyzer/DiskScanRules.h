#pragma once

#include <string_view>
#include <unordered_set>

// Which entries the Disk Analyzer's walk leaves out. Names compare exactly
// (letter case included); the sets are made once, on first use, and then
// only read, from any thread.
namespace DiskScanRules {

using NameSet = std::unordered_set<std::string_view>;

// Entries directly inside "/": the system's own folders, the other volumes'
// mount folders ("Volumes", "media", "mnt") and the runtime folder "run".
const NameSet &skipRoot();
// Entries directly inside any folder whose path ends with "/Library".
const NameSet &skipLibrary();
// Entries directly inside any folder whose path ends with "/Developer".
const NameSet &skipDeveloper();

// A name beginning with ".": counted nowhere, never entered.
inline bool isHidden(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

// Whether the entry `name` of the folder `parent` (its path as the walk
// spells it: no trailing "/", "/" for the root of the disk) is skipped with
// everything below it. Files and folders alike: a file named "Caches" in a
// "Library" folder is skipped too.
bool isSkipped(std::string_view parent, std::string_view name);

// Whether any entry of the folder `parent` can be skipped by isSkipped: false
// lets a walk pass over the lookups for a whole listing.
bool hasRulesFor(std::string_view parent);

} // namespace DiskScanRules
