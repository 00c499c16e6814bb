# SPDX-License-Identifier: Apache-2.0
# The window's translations: every translations/nirs-vx31_<code>.ts is
# compiled by lrelease (qt6-l10n-tools; Debian 12 ships no CMake module for
# it, so the program is found and called here) into a .qm, and the .qm files
# are compiled into a resource of `target` (":/translations/<name>.qm",
# registered by Q_INIT_RESOURCE(translations)). The cross-build runs the
# build machine's lrelease and rcc too: a .qm is data, the same on every
# system.
find_program(VX31_LRELEASE NAMES lrelease lrelease-qt6 HINTS /usr/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)

function(vx31_translations target)
  file(GLOB _ts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/*.ts)
  set(_dir ${CMAKE_BINARY_DIR}/translations)
  file(MAKE_DIRECTORY ${_dir})
  set(_qms)
  set(_entries "")
  foreach(_file ${_ts})
    get_filename_component(_name ${_file} NAME_WE)
    add_custom_command(
      OUTPUT ${_dir}/${_name}.qm
      COMMAND ${VX31_LRELEASE} -silent ${_file} -qm ${_dir}/${_name}.qm
      DEPENDS ${_file}
      COMMENT "lrelease ${_name}.ts"
      VERBATIM)
    list(APPEND _qms ${_dir}/${_name}.qm)
    string(APPEND _entries "    <file>${_name}.qm</file>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${_dir}/translations.qrc
       CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/translations\">\n${_entries}  </qresource>\n</RCC>\n")
  add_custom_command(
    OUTPUT ${_dir}/qrc_translations.cpp
    COMMAND Qt6::rcc -name translations ${_dir}/translations.qrc -o ${_dir}/qrc_translations.cpp
    DEPENDS ${_dir}/translations.qrc ${_qms} Qt6::rcc
    VERBATIM)
  set_source_files_properties(${_dir}/qrc_translations.cpp PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  target_sources(${target} PRIVATE ${_dir}/qrc_translations.cpp)
endfunction()
