# SPDX-License-Identifier: Apache-2.0
# The documentation the viewer shows in its help window, compiled into a
# resource of `target` (registered by Q_INIT_RESOURCE(docs)):
#   :/docs/*.md, :/docs/images/*.png   every chapter and picture of docs/, so
#                                      that the guide's links to the other
#                                      chapters open inside the window
#   :/legal/LICENSE, :/legal/copyright the licence and the notices of the
#                                      libraries built in
# The files are globbed: a chapter or picture added to docs/ is embedded by
# the next build without a CMake edit.
function(vx31_embed_docs target)
  file(GLOB _chapters CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
  file(GLOB _images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
  set(_legal ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
  set(_dir ${CMAKE_BINARY_DIR}/docs)
  file(MAKE_DIRECTORY ${_dir})
  set(_entries "")
  foreach(_file ${_chapters} ${_images})
    file(RELATIVE_PATH _alias ${PROJECT_SOURCE_DIR}/docs ${_file})
    string(APPEND _entries "    <file alias=\"${_alias}\">${_file}</file>\n")
  endforeach()
  set(_legal_entries "")
  foreach(_file ${_legal})
    get_filename_component(_alias ${_file} NAME)
    string(APPEND _legal_entries "    <file alias=\"${_alias}\">${_file}</file>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${_dir}/docs.qrc
       CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/docs\">\n${_entries}  </qresource>\n  <qresource prefix=\"/legal\">\n${_legal_entries}  </qresource>\n</RCC>\n")
  add_custom_command(
    OUTPUT ${_dir}/qrc_docs.cpp
    COMMAND Qt6::rcc -name docs ${_dir}/docs.qrc -o ${_dir}/qrc_docs.cpp
    DEPENDS ${_dir}/docs.qrc ${_chapters} ${_images} ${_legal} Qt6::rcc
    VERBATIM)
  set_source_files_properties(${_dir}/qrc_docs.cpp PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  target_sources(${target} PRIVATE ${_dir}/qrc_docs.cpp)
endfunction()
