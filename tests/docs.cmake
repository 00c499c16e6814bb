# SPDX-License-Identifier: Apache-2.0
# The documentation's own rules: README.md at most 150 lines, no paragraph
# over 120 words, every relative link and image resolved. The cases feed the
# check one small tree each, with the fault it must name (the whole output
# is matched, so a check that also flags what is allowed fails too); "clean"
# holds every construct that must pass.
find_program(VX31_PYTHON3 python3 REQUIRED)
add_test(NAME docs_check COMMAND ${VX31_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/check-docs ${PROJECT_SOURCE_DIR})

set(_docs_cases
  # fixture                  the whole output expected
  clean                      "^docs: 2 files, every paragraph short and every link resolved\n$"
  long-paragraph             "^README.md:12: a paragraph of 121 words, more than 120\n$"
  long-list-item             "^docs/a.md:5: a paragraph of 121 words, more than 120\n$"
  long-japanese-paragraph    "^docs/user-guide.ja.md:5: a paragraph of 121 words, more than 120\n$"
  long-readme                "^README.md: 151 lines, more than 150 [(]move the details into docs/[)]\n$"
  dead-link                  "^README.md:3: link to docs/user-guide.md: no such file\n$"
  missing-image              "^README.md:5: link to docs/images/window.png: no such file\n$"
  dead-anchor                "^README.md:3: link to docs/a.md#exports: no heading with the anchor #exports in docs/a.md\n$")
list(LENGTH _docs_cases _n)
math(EXPR _last "${_n} - 1")
foreach(_i RANGE 0 ${_last} 2)
  math(EXPR _j "${_i} + 1")
  list(GET _docs_cases ${_i} _case)
  list(GET _docs_cases ${_j} _expected)
  # Named after the fault the fixture holds; "clean" must pass untouched.
  set(_name docs_check_rejects_${_case})
  if(_case STREQUAL "clean")
    set(_name docs_check_accepts_links_anchors_code_lists_and_tables)
  endif()
  string(REPLACE "-" "_" _name "${_name}")
  add_test(NAME ${_name}
           COMMAND ${VX31_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/check-docs ${CMAKE_CURRENT_SOURCE_DIR}/docs/${_case})
  set_tests_properties(${_name} PROPERTIES PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()
