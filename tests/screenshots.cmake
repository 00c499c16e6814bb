# SPDX-License-Identifier: Apache-2.0
# The user guide's pictures (scripts/make-screenshots): the viewer driven
# under the offscreen platform and grabbed. Built with the tests so that it
# keeps compiling; never run by them and never installed.
add_executable(make_screenshots ${CMAKE_CURRENT_SOURCE_DIR}/screenshots/MakeScreenshots.cpp)
target_include_directories(make_screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(make_screenshots PRIVATE vx31_app vx31_platform_testing)
