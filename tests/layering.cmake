# The layering of src/: every include allowed by the including folder's
# README, Qt only in src/app and src/platform/qt, no POSIX where a README
# says so. The second test feeds the check a tree that breaks all three
# rules, so a check that passes everything fails.
add_test(NAME layering COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${PROJECT_SOURCE_DIR})
add_test(NAME layering_check_rejects_forbidden_includes
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-layering ${CMAKE_CURRENT_SOURCE_DIR}/layering/forbidden)
# Every fault must be named (a check that failed for another reason, a
# missing script say, would not pass).
set_tests_properties(layering_check_rejects_forbidden_includes PROPERTIES
  PASS_REGULAR_EXPRESSION "src/data includes POSIX headers(.|\n)*src/data/Record.h:2:#include <fcntl.h>(.|\n)*src/data includes graph(.|\n)*Qt outside src/app and src/platform/qt:\n +src/graph/GraphView.h")

# Every tracked C++ file formatted as .clang-format says; the second test
# feeds the check a misformatted file, so a check that passes everything
# fails.
add_test(NAME source_format COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format ${PROJECT_SOURCE_DIR})
add_test(NAME source_format_check_rejects_a_misformatted_file
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format ${CMAKE_CURRENT_SOURCE_DIR}/layering/misformatted)
set_tests_properties(source_format_check_rejects_a_misformatted_file PROPERTIES
  PASS_REGULAR_EXPRESSION "src/Crowded.cpp:[0-9]+:[0-9]+: error: code should be clang-formatted")
