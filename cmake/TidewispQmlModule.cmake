# tidewisp_add_qml_module(<target> URI <uri>
#                         [FOLDERS <dir>...]      every *.qml directly in them
#                         [SOURCES <file>...]     C++ of the module (QML_ELEMENT types)
#                         [LINKS <target>...]     what its C++ links (public)
#                         [IMPORTS <uri>...]      modules of ours it uses: each one's library
#                                                 is linked and its URI declared a dependency
#                         [DEPENDENCIES <uri>...]) other modules its QML imports (Qt's), for
#                                                 the tools
#
# A static library holding one QML module under qrc:/qt/qml/<uri as path>/.
# Files are reached by their bare names (qrc:/qt/qml/Tidewisp/Shell/MainWindow.qml),
# so names are unique within a module, never across modules. A file whose first
# lines say "pragma Singleton" is registered as a singleton. Every module is
# listed in the global property TIDEWISP_QML_MODULES for the plugin imports.
# A module must be defined before the modules that import it, so the modules
# of the program can never import each other in a cycle.
function(tidewisp_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "FOLDERS;SOURCES;LINKS;IMPORTS;DEPENDENCIES" ${ARGN})
  set(links ${ARG_LINKS})
  set(dependencies ${ARG_DEPENDENCIES})
  foreach(uri IN LISTS ARG_IMPORTS)
    get_property(imported GLOBAL PROPERTY TIDEWISP_QML_TARGET_${uri})
    if(NOT imported)
      message(FATAL_ERROR "${ARG_URI} imports ${uri}, which is not defined yet: define a module before the modules that import it")
    endif()
    list(APPEND links ${imported})
    list(APPEND dependencies ${uri})
  endforeach()
  set(qml_files)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB abs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qml")
    list(SORT abs)
    foreach(file IN LISTS abs)
      file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${file}")
      file(STRINGS "${file}" first LIMIT_COUNT 3)
      if(first MATCHES "pragma Singleton")
        set_source_files_properties("${rel}" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
      endif()
      get_filename_component(base "${rel}" NAME)
      set_source_files_properties("${rel}" PROPERTIES QT_RESOURCE_ALIAS "${base}")
      list(APPEND qml_files "${rel}")
    endforeach()
  endforeach()
  string(REPLACE "." "/" path "${ARG_URI}")
  set(extra)
  if(qml_files)
    list(APPEND extra QML_FILES ${qml_files})
  endif()
  if(ARG_SOURCES)
    list(APPEND extra SOURCES ${ARG_SOURCES})
  endif()
  if(dependencies)
    list(APPEND extra DEPENDENCIES ${dependencies})
  endif()
  if(NOT TIDEWISP_QML_CACHEGEN)
    list(APPEND extra NO_CACHEGEN)
  endif()
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${path}"
    ${extra})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TIDEWISP_QML_CACHEGEN)
    _tidewisp_qmlcache_pch(${target} ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  # The generated registrations include each type's header by its bare name.
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(dir "${source}" ABSOLUTE)
    get_filename_component(dir "${dir}" DIRECTORY)
    target_include_directories(${target} PRIVATE "${dir}")
  endforeach()
  target_link_libraries(${target} PUBLIC ${links} Qt6::Qml Qt6::Quick)
  set_property(GLOBAL PROPERTY TIDEWISP_QML_TARGET_${ARG_URI} ${target})
  set_property(GLOBAL APPEND PROPERTY TIDEWISP_QML_MODULES ${target})
  set_property(GLOBAL APPEND PROPERTY TIDEWISP_QML_URIS ${ARG_URI})
endfunction()

# What qmlcachegen makes of a QML file includes <QtQml/qqmlprivate.h> first,
# and parsing that header is nearly all of its compile: the header is parsed
# once, into a precompiled header that every module's generated files reuse.
# The module's own C++ (`sources`) keeps its plain includes, so a missing one
# still fails in every build.
function(_tidewisp_qmlcache_pch target)
  if(NOT TARGET tidewisp_qmlcache_pch)
    set(stub "${PROJECT_BINARY_DIR}/generated/tidewisp_qmlcache_pch.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// Only the precompiled header of this library is used.\n")
    add_library(tidewisp_qmlcache_pch OBJECT "${stub}")
    target_link_libraries(tidewisp_qmlcache_pch PRIVATE Qt6::Qml)
    target_precompile_headers(tidewisp_qmlcache_pch PRIVATE <QtQml/qqmlprivate.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM tidewisp_qmlcache_pch)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The module's cache loader, in a target of Qt's beside it, starts with the
  # same header.
  if(TARGET ${target}_qmlcache)
    target_precompile_headers(${target}_qmlcache REUSE_FROM tidewisp_qmlcache_pch)
  endif()
endfunction()

# tidewisp_qml_plugin_imports(<interface target>)
# An interface library that links every module above with its plugin and gives
# "TidewispQmlPlugins.h", whose Q_IMPORT_QML_PLUGIN lines a program includes once.
function(tidewisp_qml_plugin_imports target)
  get_property(modules GLOBAL PROPERTY TIDEWISP_QML_MODULES)
  get_property(uris GLOBAL PROPERTY TIDEWISP_QML_URIS)
  set(lines "#pragma once\n// Generated: the program's static QML modules.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(uri IN LISTS uris)
    string(REPLACE "." "_" class "${uri}")
    string(APPEND lines "Q_IMPORT_QML_PLUGIN(${class}Plugin)\n")
  endforeach()
  set(dir "${CMAKE_BINARY_DIR}/generated")
  file(CONFIGURE OUTPUT "${dir}/TidewispQmlPlugins.h" CONTENT "${lines}")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${dir}")
  foreach(module IN LISTS modules)
    target_link_libraries(${target} INTERFACE ${module} ${module}plugin)
  endforeach()
endfunction()
