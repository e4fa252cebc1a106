# Runs inside `cmake --install`: writes the polkit action of the removal
# helper. pkexec shows its message (instead of the generic "run as the super
# user") only for the program the action names, so the action must name the
# helper where it is finally installed: known only now, and never inside the
# DESTDIR stage.
#
# Set by the caller: TIDEWISP_POLICY_TEMPLATE (the .policy.in file),
# TIDEWISP_POLICY_FILE (where to write the filled-in action before it is
# installed) and TIDEWISP_POLICY_DESTINATION (polkit's actions folder).

include("${CMAKE_CURRENT_LIST_DIR}/InstallPrefix.cmake")
set(_helper "${TIDEWISP_INSTALLED_BUNDLE}/Contents/MacOS/tidewisp-remove-helper")

# Element text: "&" first, so the other escapes are not escaped again.
string(REPLACE "&" "&amp;" _helper "${_helper}")
string(REPLACE "<" "&lt;" _helper "${_helper}")
string(REPLACE ">" "&gt;" _helper "${_helper}")
string(REPLACE "\"" "&quot;" _helper "${_helper}")
string(REPLACE "'" "&apos;" _helper "${_helper}")
set(TIDEWISP_POLICY_HELPER "${_helper}")

configure_file("${TIDEWISP_POLICY_TEMPLATE}" "${TIDEWISP_POLICY_FILE}" @ONLY)
file(INSTALL FILES "${TIDEWISP_POLICY_FILE}" DESTINATION "${TIDEWISP_POLICY_DESTINATION}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
