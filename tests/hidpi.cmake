# SPDX-License-Identifier: Apache-2.0
# The window on a screen of device pixel ratio 2. The ratio must be set
# before the application object exists, so these tests are a program of
# their own with their own main (QT_SCALE_FACTOR=2).
if(TARGET vx31_app)
  add_executable(test_hidpi ${CMAKE_CURRENT_SOURCE_DIR}/hidpi/ScaledWindowTest.cpp)
  target_include_directories(test_hidpi PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/app)
  target_link_libraries(test_hidpi PRIVATE vx31_app vx31_platform_testing GTest::gtest)
  target_compile_definitions(test_hidpi PRIVATE
    VX31_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VX31_TOOL_PATH="$<TARGET_FILE:nirs-vx31-tool>")
  add_dependencies(test_hidpi nirs-vx31-tool)
  gtest_discover_tests(test_hidpi
    TEST_FILTER "ScaledWindowTest.*"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  # The same at 150 %, where device pixels and logical ones do not line up.
  gtest_discover_tests(test_hidpi
    TEST_PREFIX "ratio1.5:"
    TEST_FILTER "ScaledWindowTest.*"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX31_TEST_RATIO=1.5" TIMEOUT 300)
  # Two screens of ratio 1 and 2 (the offscreen platform's screen file): the
  # window moved from one to the other.
  gtest_discover_tests(test_hidpi
    TEST_PREFIX "screens:"
    TEST_FILTER "MovingScreensTest.*"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VX31_TEST_TWO_SCREENS=1" TIMEOUT 300)
endif()
