# SPDX-License-Identifier: Apache-2.0
# The viewer (nirs-vx31.exe) and the tool (nirs-vx31-tool.exe) on Windows,
# against a Qt built for Windows (scripts/build-qt-windows). Configured
# through that Qt's bin/qt-cmake, which finds it and its host tools; without
# it only the plain C++ parts below are built. ./package-windows gathers the
# programs, Qt's DLLs and plugins into an installer.

# Plain C++, with or without Qt: the EDF+ export and the other outputs.
vx31_windows_module(vx31_interchange src/interchange vx31_markers vx31_data vx31_platform)
vx31_windows_module(vx31_output src/output vx31_interchange vx31_markers vx31_library vx31_graph vx31_data vx31_platform)
find_package(Threads REQUIRED)
vx31_windows_module(vx31_cohort src/cohort vx31_output vx31_library vx31_markers vx31_analysis vx31_interchange vx31_data
                    vx31_platform Threads::Threads)
vx31_windows_module(vx31_usecases src/usecases vx31_cohort vx31_interchange vx31_output vx31_markers vx31_analysis vx31_library
                    vx31_graph vx31_data vx31_platform)

find_package(Qt6 QUIET COMPONENTS Core Gui Widgets PrintSupport)
if(NOT Qt6_FOUND)
  message(STATUS "No Qt for Windows: the viewer and the tool are not built (configure with its qt-cmake)")
  return()
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
enable_language(RC)  # the viewer's icon

# The header-only command-line and JSON libraries of the tool, from the
# build machine's own packages: only their folders, not all of /usr/include.
set(VX31_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VX31_HOST_HEADERS})
foreach(dir CLI nlohmann)
  if(NOT EXISTS ${VX31_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${VX31_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

vx31_windows_module(vx31_platform_qt src/platform/qt vx31_platform Qt6::Widgets Qt6::PrintSupport)
include(cmake/Translations.cmake)
vx31_translations(vx31_platform_qt)

file(GLOB VX31_APP_SRC CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER VX31_APP_SRC EXCLUDE REGEX ".*/main\\.cpp$")
add_library(vx31_app STATIC ${VX31_APP_SRC} resources/resources.qrc)
target_include_directories(vx31_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(vx31_app PUBLIC vx31_usecases vx31_cohort vx31_markers vx31_analysis vx31_platform_qt vx31_output vx31_library vx31_graph vx31_data
                      vx31_device vx31_platform Qt6::Widgets Qt6::PrintSupport)
# The help window names the version and shows the guide, the licence and
# the notices embedded here.
target_compile_definitions(vx31_app PRIVATE VX31_VERSION="${PROJECT_VERSION}")
include(cmake/Docs.cmake)
vx31_embed_docs(vx31_app)

# A window program: no console opens with it.
add_executable(nirs-vx31 WIN32 src/app/main.cpp resources/windows/nirs-vx31.rc)
target_link_libraries(nirs-vx31 PRIVATE vx31_app)
target_compile_definitions(nirs-vx31 PRIVATE VX31_VERSION="${PROJECT_VERSION}")

file(GLOB VX31_TOOL_SRC CONFIGURE_DEPENDS tools/*.cpp)
add_executable(nirs-vx31-tool ${VX31_TOOL_SRC})
target_include_directories(nirs-vx31-tool PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_include_directories(nirs-vx31-tool SYSTEM PRIVATE ${VX31_HOST_HEADERS})
target_link_libraries(nirs-vx31-tool PRIVATE vx31_usecases vx31_cohort vx31_markers vx31_analysis vx31_platform_qt vx31_output vx31_library
                      vx31_graph vx31_data vx31_device vx31_platform)
target_compile_definitions(nirs-vx31-tool PRIVATE VX31_VERSION="${PROJECT_VERSION}")
