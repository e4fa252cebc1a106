# How objects become archives and programs, for every build.
#
# lld where it is installed: it links a sanitizer test binary about three times
# as fast as the default linker. Without it the default linker is used.
option(TIDEWISP_USE_LLD "Link with lld where it is installed" ON)
if(TIDEWISP_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" TIDEWISP_HAVE_LLD)
  if(TIDEWISP_HAVE_LLD)
    add_link_options("-fuse-ld=lld")
  endif()
endif()

# Thin archives: a static library of ours only names its objects instead of
# holding a second copy of them. Nothing outside the build tree reads them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
