# SPDX-License-Identifier: Apache-2.0
# The graph tests also draw into the Qt surface (pixel comparisons).
if(TARGET test_graph)
  target_link_libraries(test_graph PRIVATE vx31_platform_qt vx31_data)
endif()
