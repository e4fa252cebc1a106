#pragma once

#include "Models/Models.h"

#include <QList>
#include <QString>

// Where an application's leftovers are looked for, and how risky removing
// each kind is. The folders keep their macOS spelling: "~"-paths resolve
// through HomeFolders, absolute ones lie under the engine's root folder.
namespace AppLeftoverLocations {

struct Location
{
    QString folder; // "~/Library/Caches", "/Library/LaunchDaemons", ...
    AppFileType type;
};

// The twenty locations in search order. Pure; any thread.
const QList<Location> &all();

// The rating every leftover of `type` gets: caches, logs and saved state are
// safe, group containers (shared with other applications) unsafe, the rest
// caution. Pure; any thread.
SafetyLevel safetyLevel(AppFileType type);

} // namespace AppLeftoverLocations
