# SPDX-License-Identifier: Apache-2.0
# GoogleTest and the standard headers most tests use, compiled once per group
# of test programs that share their compile flags (with Qt Widgets, or
# neither Qt nor -fPIC) and reused by the group's other programs: with unity
# batches this header parse was a large part of each test object. A program
# whose flags stopped matching would only lose the speed: GCC then reads the
# headers as text. The first of each group has the fewest libraries to wait
# for: the others wait for it.
set(_common <gtest/gtest.h> <algorithm> <filesystem> <fstream> <string> <vector>)
set(_plain platform data library interchange output device markers usecases)
set(_widgets graph app tools hidpi)
list(POP_FRONT _plain _first)
if(TARGET test_${_first})
  target_precompile_headers(test_${_first} PRIVATE ${_common})
  foreach(folder ${_plain})
    if(TARGET test_${folder})
      target_precompile_headers(test_${folder} REUSE_FROM test_${_first})
    endif()
  endforeach()
endif()
list(POP_FRONT _widgets _first)
if(TARGET test_${_first})
  target_precompile_headers(test_${_first} PRIVATE ${_common} <QApplication> <QComboBox> <QLineEdit> <QListWidget>
                            <QPushButton>)
  foreach(folder ${_widgets})
    if(TARGET test_${folder})
      target_precompile_headers(test_${folder} REUSE_FROM test_${_first})
    endif()
  endforeach()
endif()
