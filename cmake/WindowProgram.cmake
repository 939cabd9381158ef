# SPDX-License-Identifier: GPL-2.0-or-later
# What each window program gets besides its code, alike for random-quorvel and
# random-quorvel-airports: on Windows its version record, the icon drawn in desktop/ and its
# application manifest, made from the templates in src/app/; and its install rules.

# quorvel_windows_resources(<target> DESCRIPTION <text> ASSEMBLY <name> RC_VARIABLE <variable>)
# Writes the version record of <target>.exe (FileDescription <text>) and sets <variable> to its
# path, which the test of version records reads on every system. On Windows it also compiles the
# record, the icon and a manifest with the assembly name <name> into the program, and leaves the
# symbols out of optimised builds.
function(quorvel_windows_resources target)
  cmake_parse_arguments(arg "" "DESCRIPTION;ASSEMBLY;RC_VARIABLE" "" ${ARGN})
  set(templates "${PROJECT_SOURCE_DIR}/src/app")
  set(QUORVEL_RC_PROGRAM "${target}")
  set(QUORVEL_RC_DESCRIPTION "${arg_DESCRIPTION}")
  set(QUORVEL_RC_ASSEMBLY "${arg_ASSEMBLY}")
  set(QUORVEL_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
  set(QUORVEL_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  set(version_rc "${CMAKE_CURRENT_BINARY_DIR}/version.rc")
  configure_file("${templates}/version.rc.in" "${version_rc}" @ONLY)
  set(${arg_RC_VARIABLE} "${version_rc}" CACHE INTERNAL "The Windows version record of ${target}")
  if(NOT WIN32)
    return()
  endif()
  set(QUORVEL_MANIFEST_FILE "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file("${templates}/random-quorvel.manifest.in" "${QUORVEL_MANIFEST_FILE}" @ONLY)
  set(resources_rc "${CMAKE_CURRENT_BINARY_DIR}/windows_resources.rc")
  configure_file("${templates}/windows_resources.rc.in" "${resources_rc}" @ONLY)
  target_sources(${target} PRIVATE "${version_rc}" "${resources_rc}")
  set_source_files_properties("${resources_rc}" PROPERTIES
    OBJECT_DEPENDS "${QUORVEL_ICON_FILE};${QUORVEL_MANIFEST_FILE}")
  add_dependencies(${target} quorvel_icons)
  # Optimised builds are shipped as they are built: without their symbols.
  target_link_options(${target} PRIVATE "$<$<CONFIG:Release,MinSizeRel>:-s>")
endfunction()

# quorvel_install_program(<target>)
# Installs <target> into the program folder, where it finds the data file beside its real
# executable; elsewhere than on Windows with a link to it in the folder of commands, so that it
# starts by name. The link is relative, so that it holds wherever the tree is put: any prefix, a
# staging folder, a package unpacked somewhere else.
function(quorvel_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${QUORVEL_PROGRAM_DIR})
  if(WIN32)
    return()
  endif()
  file(RELATIVE_PATH link_target "/prefix/${QUORVEL_BIN_DIR}"
       "/prefix/${QUORVEL_PROGRAM_DIR}/${target}")
  install(CODE "
    set(quorvel_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUORVEL_BIN_DIR}\")
    file(MAKE_DIRECTORY \"\${quorvel_bin}\")
    message(STATUS \"Installing: \${quorvel_bin}/${target} -> ${link_target}\")
    file(CREATE_LINK \"${link_target}\" \"\${quorvel_bin}/${target}\" SYMBOLIC)
  ")
endfunction()
