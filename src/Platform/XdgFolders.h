#pragma once

#include <QString>

// The user's base folders as the XDG base directory rules name them. A value
// that is unset, empty or relative counts as unset: the rules say relative
// paths are invalid, and taking one would put files wherever the process
// happens to run.
namespace XdgFolders {

// $XDG_CONFIG_HOME, or ~/.config.
QString configHome();

// $XDG_DATA_HOME, or ~/.local/share.
QString dataHome();

} // namespace XdgFolders
