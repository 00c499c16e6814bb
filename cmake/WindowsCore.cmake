# The Windows build: the plain C++ libraries with the Windows implementations
# of the platform interfaces (src/platform/win) and their GoogleTest suites,
# cross-built with mingw-w64 and run under wine (scripts/test-windows). The
# Qt viewer and the tool are not part of it.
#
# Left out here: the POSIX implementations, ICU (code page 932 goes through
# the system's own conversion), and the EDF+ export (interchange, output),
# which needs EDFlib built for Windows from its source: pass
# -DVX31_EDFLIB_SOURCE=<folder with edflib.c> to have the library built.

add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
# One self-contained .exe per program (C++ run-time and threads linked in),
# so wine needs no DLLs beside it.
add_link_options(-static)
# GCC on Windows cannot align the stack beyond 16 bytes, so a spilled AVX
# register would be stored with an aligned move to a misaligned slot; the
# assembler turns those moves into unaligned ones.
add_compile_options(-Wa,-muse-unaligned-vector-move)

set(VX31_POSIX_ONLY
    Clock.cpp ConsoleServices.cpp Cp932Icu.cpp DevWatcher.cpp LinuxRemovableVolumes.cpp NewFile.cpp
    PosixFileSystem.cpp PosixSerialPort.cpp SysfsSerialDiscovery.cpp SystemError.cpp)

function(vx31_windows_module name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

file(GLOB VX31_PLATFORM_SRC CONFIGURE_DEPENDS src/platform/*.cpp src/platform/win/*.cpp)
foreach(f ${VX31_POSIX_ONLY})
  list(FILTER VX31_PLATFORM_SRC EXCLUDE REGEX "/src/platform/${f}$")
endforeach()
add_library(vx31_platform STATIC ${VX31_PLATFORM_SRC})
target_include_directories(vx31_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(vx31_platform PUBLIC bcrypt winmm setupapi advapi32)

vx31_windows_module(vx31_data src/data vx31_platform)
vx31_windows_module(vx31_graph src/graph vx31_data vx31_platform)
vx31_windows_module(vx31_library src/library vx31_graph vx31_data vx31_platform)
vx31_windows_module(vx31_device src/device vx31_platform)
vx31_windows_module(vx31_analysis src/analysis vx31_data)

# Test doubles that need no POSIX (the pseudo-terminal device does).
add_library(vx31_platform_testing STATIC src/platform/testing/RecordingSurface.cpp
                                         src/platform/testing/ScriptedServices.cpp)
target_link_libraries(vx31_platform_testing PUBLIC vx31_platform)

enable_testing()
if(NOT VX31_BUILD_TESTS)
  return()
endif()

set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# A test program from the named sources of tests/<folder> (the ones that need
# no Qt, no tool and no POSIX); `win` holds the Windows platform layer's own.
function(vx31_windows_tests folder)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/tests/${folder}/)
  add_executable(test_${folder} ${T_SOURCES})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(test_${folder} PRIVATE ${T_LIBS} vx31_platform_testing gtest gmock gtest_main)
  target_compile_definitions(test_${folder} PRIVATE VX31_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

file(GLOB VX31_WIN_TESTS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/tests/win CONFIGURE_DEPENDS tests/win/*.cpp)
vx31_windows_tests(win SOURCES ${VX31_WIN_TESTS} LIBS vx31_platform)
vx31_windows_tests(data LIBS vx31_data SOURCES
  BinaryMeasurementTest.cpp BinarySizingTest.cpp CsvReaderTest.cpp CsvTextTest.cpp CsvWriterTest.cpp
  FuzzInputReplayTest.cpp MeasurementHeaderTest.cpp MeasurementRecordTest.cpp MovingAverageTest.cpp RoundTripTest.cpp)
vx31_windows_tests(analysis LIBS vx31_analysis SOURCES StatisticsTest.cpp)
