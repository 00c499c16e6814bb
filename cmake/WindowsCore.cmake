# SPDX-License-Identifier: Apache-2.0
# The Windows build: the plain C++ libraries with the Windows implementations
# of the platform interfaces (src/platform/win) and their GoogleTest suites,
# cross-built with mingw-w64 and run under wine (scripts/test-windows); with a
# Qt for Windows also the viewer and the tool (cmake/WindowsApp.cmake).
#
# Left out here: the POSIX implementations; ICU (code page 932 goes through
# the system's own conversion); the device tests, whose simulated device
# sits on a pseudo-terminal; and the tests that run the tool or draw with Qt.

add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
# GCC on Windows cannot align the stack beyond 16 bytes, so a spilled AVX
# register would be stored with an aligned move to a misaligned slot; the
# assembler turns those moves into unaligned ones.
add_compile_options(-Wa,-muse-unaligned-vector-move)

set(VX31_POSIX_ONLY
    Clock.cpp Cp932Icu.cpp DevWatcher.cpp LinuxRemovableVolumes.cpp NewFile.cpp PathEntry.cpp ProgramArguments.cpp
    PosixFileSystem.cpp PosixSerialPort.cpp SysfsSerialDiscovery.cpp SystemError.cpp
    # POSIX signals; a console's Ctrl+C on Windows comes through
    # SetConsoleCtrlHandler (win/WinInterruptedWrites.cpp).
    InterruptedWrites.cpp)

function(vx31_windows_module name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

file(GLOB VX31_PLATFORM_SRC CONFIGURE_DEPENDS src/platform/*.cpp src/platform/win/*.cpp)
foreach(f ${VX31_POSIX_ONLY})
  list(FILTER VX31_PLATFORM_SRC EXCLUDE REGEX "/src/platform/${f}$")
endforeach()
add_library(vx31_platform STATIC ${VX31_PLATFORM_SRC})
target_include_directories(vx31_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(vx31_platform PUBLIC bcrypt winmm setupapi advapi32 shell32)

vx31_windows_module(vx31_data src/data vx31_platform)
vx31_windows_module(vx31_graph src/graph vx31_markers vx31_analysis vx31_data vx31_platform)
vx31_windows_module(vx31_library src/library vx31_data vx31_platform)
vx31_windows_module(vx31_device src/device vx31_platform)
vx31_windows_module(vx31_analysis src/analysis vx31_data)
vx31_windows_module(vx31_markers src/markers vx31_analysis vx31_data vx31_platform)

# Test doubles that need no POSIX (the pseudo-terminal device does).
add_library(vx31_platform_testing STATIC src/platform/testing/RecordingSurface.cpp
                                         src/platform/testing/ScriptedServices.cpp)
target_link_libraries(vx31_platform_testing PUBLIC vx31_platform)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsApp.cmake)

enable_testing()
if(NOT VX31_BUILD_TESTS)
  return()
endif()

set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# What scripts/test-windows builds: the test programs alone, not the
# libraries no test links (the viewer's and the tool's, without a Qt).
add_custom_target(vx31_windows_test_programs)

# A test program from the named sources of tests/<folder> (the ones that need
# no Qt, no tool and no POSIX); `win` holds the Windows platform layer's own.
# One wine process per program, or per shard of one with SHARDS: starting a
# process costs half a second, which per test would triple the run. Each
# leaves its results in gtest-<folder>[-<shard>].xml for scripts/test-windows
# to count.
function(vx31_windows_tests folder)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/tests/${folder}/)
  add_executable(test_${folder} ${T_SOURCES})
  # One self-contained .exe per test program (C++ run-time and threads
  # linked in), so wine needs no DLLs beside it. The viewer and the tool
  # share the run-time DLLs with Qt's instead.
  target_link_options(test_${folder} PRIVATE -static)
  target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(test_${folder} PRIVATE ${T_LIBS} vx31_platform_testing gtest gmock gtest_main)
  target_compile_definitions(test_${folder} PRIVATE VX31_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(vx31_windows_test_programs test_${folder})
  if(NOT T_SHARDS)
    add_test(NAME windows_${folder} COMMAND test_${folder} --gtest_output=xml:gtest-${folder}.xml)
    set_tests_properties(windows_${folder} PROPERTIES TIMEOUT 900)
    return()
  endif()
  math(EXPR _last "${T_SHARDS} - 1")
  foreach(i RANGE ${_last})
    add_test(NAME windows_${folder}_${i} COMMAND test_${folder} --gtest_output=xml:gtest-${folder}-${i}.xml)
    set_tests_properties(windows_${folder}_${i} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

file(GLOB VX31_WIN_TESTS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/tests/win CONFIGURE_DEPENDS tests/win/*.cpp)
vx31_windows_tests(win SOURCES ${VX31_WIN_TESTS} LIBS vx31_interchange vx31_platform)
# The data tests are most of the time: two halves that run side by side.
vx31_windows_tests(data SHARDS 2 LIBS vx31_data SOURCES
  BinaryMeasurementTest.cpp BinarySizingTest.cpp CsvReaderTest.cpp CsvTextTest.cpp CsvWriterTest.cpp
  FuzzInputReplayTest.cpp MeasurementHeaderTest.cpp MeasurementRecordTest.cpp MovingAverageTest.cpp RoundTripTest.cpp)
vx31_windows_tests(analysis LIBS vx31_analysis SOURCES StatisticsTest.cpp)
vx31_windows_tests(platform LIBS vx31_platform SOURCES MessageTest.cpp)
vx31_windows_tests(markers LIBS vx31_markers SOURCES MarkerFileTest.cpp MarkerStoreTest.cpp PhasesTest.cpp)
vx31_windows_tests(graph LIBS vx31_graph SOURCES
  KeyNavigationTest.cpp LayoutTest.cpp LogoTest.cpp NavigationTest.cpp PointerNavigationTest.cpp PolylineBufferTest.cpp RendererTest.cpp
  ScaleTest.cpp TimeWalkTest.cpp)
vx31_windows_tests(library LIBS vx31_library SOURCES ListLineTest.cpp LoadEntryTest.cpp MeasurementListTest.cpp)
vx31_windows_tests(interchange LIBS vx31_interchange SOURCES EdfAnnotationReaderTest.cpp)
