# SPDX-License-Identifier: Apache-2.0
# The translation catalogues are complete: lupdate over the window's sources
# finds no text without its translation (a text added without one fails
# here, not in a user's window). The second test feeds the check a tree with
# an untranslated text, so a check that passes everything fails.
find_program(VX31_LUPDATE NAMES lupdate lupdate-qt6 HINTS /usr/lib/qt6/bin REQUIRED)
add_test(NAME translations_complete COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-translations ${PROJECT_SOURCE_DIR})
add_test(NAME translations_check_rejects_an_untranslated_text
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-translations ${CMAKE_CURRENT_SOURCE_DIR}/translations/untranslated)
set_tests_properties(translations_complete translations_check_rejects_an_untranslated_text PROPERTIES
  ENVIRONMENT "LUPDATE=${VX31_LUPDATE}")
set_tests_properties(translations_check_rejects_an_untranslated_text PROPERTIES
  PASS_REGULAR_EXPRESSION "nirs-vx31_en.ts: 1 message\\(s\\) without a translation:\n  新しい項目")
