#pragma once

#include <QString>

// The user's base folders as the XDG base directory rules name them, by the
// same rules as HomeFolders (a value that is unset, empty, relative, the home
// or above it counts as unset), so the Trash, the settings and the engines'
// guards all agree on where the home trash lies.
namespace XdgFolders {

// $XDG_CONFIG_HOME, or ~/.config. Any thread; reads the process environment
// and $XDG_CONFIG_HOME/user-dirs.dirs, never writes.
QString configHome();

// $XDG_DATA_HOME, or ~/.local/share. As configHome().
QString dataHome();

} // namespace XdgFolders
