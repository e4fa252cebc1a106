#pragma once

#include "Models/Models.h"

#include <QString>

// The safety rating of one scanned entry.
namespace CleanSafety {

// Rates the entry at `path` found in a target of `category`. Protected words
// anywhere in the path, and the system's shared and login-window data, are
// unsafe whatever the category; `browserProfilesFolder` is the folder whose
// direct entries are whole browser profiles (rated caution). Letter case is
// ignored throughout.
SafetyLevel determineSafety(const QString &path, CleanCategory category, const QString &browserProfilesFolder);

} // namespace CleanSafety
