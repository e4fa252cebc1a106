# Runs inside `cmake --install`: writes the desktop launcher only now, because
# the bundle's final place is known only now (`--prefix` may differ from the
# prefix chosen at configure time). DESTDIR is a staging root: file(INSTALL)
# puts the launcher under it, but the paths inside name the final place, so
# they never contain it.
#
# Set by the caller: TIDEWISP_LAUNCHER_TEMPLATE (the .desktop.in file),
# TIDEWISP_LAUNCHER_FILE (where to write the filled-in launcher before it is
# installed) and TIDEWISP_LAUNCHER_DESTINATION (the applications folder).

include("${CMAKE_CURRENT_LIST_DIR}/InstallPrefix.cmake")
set(_exec "${TIDEWISP_INSTALLED_BUNDLE}/Contents/MacOS/Tidewisp")
set(_icon "${TIDEWISP_INSTALLED_BUNDLE}/Contents/Resources/AppIcon.png")

# Desktop Entry value escaping; readers undo it before anything else.
function(_tidewisp_escape_value out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec takes a command line: the program is quoted (inside double quotes
# ", `, $ and \ take a backslash) and "%" is doubled so it never reads as a
# field code, then the whole line gets the value escaping.
string(REPLACE "\\" "\\\\" _quoted "${_exec}")
string(REPLACE "\"" "\\\"" _quoted "${_quoted}")
string(REPLACE "`" "\\`" _quoted "${_quoted}")
string(REPLACE "$" "\\$" _quoted "${_quoted}")
string(REPLACE "%" "%%" _quoted "\"${_quoted}\"")
_tidewisp_escape_value(TIDEWISP_LAUNCHER_EXEC "${_quoted}")
_tidewisp_escape_value(TIDEWISP_LAUNCHER_ICON "${_icon}")

configure_file("${TIDEWISP_LAUNCHER_TEMPLATE}" "${TIDEWISP_LAUNCHER_FILE}" @ONLY)
file(INSTALL FILES "${TIDEWISP_LAUNCHER_FILE}" DESTINATION "${TIDEWISP_LAUNCHER_DESTINATION}")
