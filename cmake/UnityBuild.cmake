# SPDX-License-Identifier: Apache-2.0
# The files a unity build compiles on their own (CMAKE_UNITY_BUILD, set by
# VX31_UNITY_BUILD in the top CMakeLists.txt): in a batch their file-local
# names would meet a neighbour's of the same name, or their instruction-set
# pragmas would reach code that is not theirs. Called in each folder that
# defines targets: a source's properties belong to the folder that uses it.
function(vx31_unity_exclusions)
  set(_own
      # GCC target pragmas (AVX2, SSE2) around the vector loops.
      src/data/SmoothingAvx2.cpp src/data/SmoothingSse2.cpp
      # File-local constants and helpers named like a neighbour's.
      src/interchange/EdfPlan.cpp src/platform/qt/QtSurface.cpp
      tests/device/HandshakeBufferTest.cpp tests/markers/MarkerUpdateTest.cpp)
  # Every command defines its own kUsage and registrar.
  file(GLOB _commands ${PROJECT_SOURCE_DIR}/tools/cmd_*.cpp)
  list(TRANSFORM _own PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${_own} ${_commands} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
