# Runs inside `cmake --install`: where the bundle lands, as the installed
# system will see it. Sets TIDEWISP_INSTALLED_BUNDLE (absolute, normalised).
# DESTDIR is a staging root that the packager removes again, so it never
# takes part in a path written into an installed file.

set(_prefix "${CMAKE_INSTALL_PREFIX}")
if(_prefix STREQUAL "")
  # cmake_install.cmake strips the trailing slash, so `--prefix /` arrives empty.
  set(_prefix "/")
elseif(NOT IS_ABSOLUTE "${_prefix}")
  # The bundle lands relative to the working folder; installed files need the full path.
  get_filename_component(_prefix "${_prefix}" ABSOLUTE BASE_DIR "$ENV{PWD}")
endif()
cmake_path(SET TIDEWISP_INSTALLED_BUNDLE NORMALIZE "${_prefix}/Tidewisp.app")
