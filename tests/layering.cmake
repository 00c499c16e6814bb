# SPDX-License-Identifier: Apache-2.0
# The layering of src/ and tools/: every include allowed by the including
# folder's README, Qt only in src/app, src/platform/qt and tools, no POSIX
# where a README says so. The other tests feed the check a tree that breaks
# every rule (tests/layering/forbidden), each naming the fault it must find,
# so a check that passes everything fails.
add_test(NAME layering COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${PROJECT_SOURCE_DIR})
add_test(NAME layering_check_rejects_forbidden_includes
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${CMAKE_CURRENT_SOURCE_DIR}/layering/forbidden)
# Every fault must be named (a check that failed for another reason, a
# missing script say, would not pass).
set_tests_properties(layering_check_rejects_forbidden_includes PROPERTIES
  PASS_REGULAR_EXPRESSION "src/data includes POSIX headers(.|\n)*src/data/Record.h:2:#include <fcntl.h>(.|\n)*src/data includes graph(.|\n)*Qt outside src/app, src/platform/qt and tools:\n +src/graph/GraphView.h")
# The list must get the moving average passed in, not reach up into graph.
add_test(NAME layering_check_rejects_graph_in_library
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${CMAKE_CURRENT_SOURCE_DIR}/layering/forbidden)
set_tests_properties(layering_check_rejects_graph_in_library PROPERTIES
  PASS_REGULAR_EXPRESSION "src/library includes graph, which src/library/README.md does not allow:\n +src/library/LoadEntry.cpp:2:#include \"graph/GraphView.h\"\n")
# A command that skips the shared layer: a folder tools/README.md does not
# name, a file of a folder it limits to other files, a subfolder of platform
# it does not name. The allowed includes of the same file pass.
add_test(NAME layering_check_rejects_tools_skipping_the_shared_layer
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${CMAKE_CURRENT_SOURCE_DIR}/layering/forbidden)
set_tests_properties(layering_check_rejects_tools_skipping_the_shared_layer PROPERTIES
  PASS_REGULAR_EXPRESSION "tools includes analysis, which tools/README.md does not allow:\n +tools/cmd_stats.cpp:1:[^\n]*\ntools includes markers/MarkerSession.h [(]of markers only the files named[)], which tools/README.md does not allow:\n +tools/cmd_stats.cpp:2:[^\n]*\ntools includes platform/qt, which tools/README.md does not allow:\n +tools/cmd_stats.cpp:4:[^\n]*\nQt")
# The "(... only)" limits and "`platform` interfaces": a second file of a
# folder limited to one, and an implementation the platform README lists.
add_test(NAME layering_check_keeps_the_limits_of_a_readme
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${CMAKE_CURRENT_SOURCE_DIR}/layering/forbidden)
set_tests_properties(layering_check_keeps_the_limits_of_a_readme PROPERTIES
  PASS_REGULAR_EXPRESSION "^src/cohort includes markers/MarkerFile.h [(]of markers only the files named[)], which src/cohort/README.md does not allow:\n +src/cohort/Table.cpp:2:[^\n]*\nsrc/cohort includes platform/PosixFileSystem.h [(]an implementation; only the platform interfaces[)], which src/cohort/README.md does not allow:\n +src/cohort/Table.cpp:3:[^\n]*\nsrc/data")

# Every tracked C++ file formatted as .clang-format says and opening with the
# licence line; the second test
# feeds the check a misformatted file, so a check that passes everything
# fails.
add_test(NAME source_format COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format ${PROJECT_SOURCE_DIR})
add_test(NAME source_format_check_rejects_a_misformatted_file
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format ${CMAKE_CURRENT_SOURCE_DIR}/layering/misformatted)
set_tests_properties(source_format_check_rejects_a_misformatted_file PROPERTIES
  PASS_REGULAR_EXPRESSION "src/Crowded.cpp:[0-9]+:[0-9]+: error: code should be clang-formatted(.|\n)*src/Crowded.cpp:1: the first line is not '// SPDX-License-Identifier: Apache-2.0'")
