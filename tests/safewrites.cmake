# SPDX-License-Identifier: Apache-2.0
# The shim that plays a medium refusing hard links (and exclusive renames),
# preloaded into the tool and the viewer by the tool tests.
add_library(vx31_refuse_link_shim SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/RefuseLinkShim.cpp)
if(TARGET test_tools)
  add_dependencies(test_tools vx31_refuse_link_shim nirs-vx31)
  target_compile_definitions(test_tools PRIVATE
    VX31_SHIM_PATH="$<TARGET_FILE:vx31_refuse_link_shim>"
    VX31_VIEWER_PATH="$<TARGET_FILE:nirs-vx31>")
endif()
