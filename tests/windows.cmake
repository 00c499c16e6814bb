# SPDX-License-Identifier: Apache-2.0
# The Windows installer under wine (scripts/smoke-windows): installed, its
# tool's outputs compared with this build's tool, the viewer photographed.
# It cross-builds the viewer against the Qt for Windows first (about ten
# minutes from a clean clone on two cores), which would take ./test past its
# time, so it is a test only when asked for: -DVX31_WINDOWS_SMOKE=ON, as
# `VX31_WINDOWS_SMOKE=1 ./test` does. Skipped, with the reason in the test's
# output, where wine or the Qt for Windows (scripts/build-qt-windows, not
# built by a test run) is missing.
option(VX31_WINDOWS_SMOKE "Test the Windows installer under wine" OFF)
if(VX31_WINDOWS_SMOKE)
  add_test(NAME windows_installer_smoke
           COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/smoke-windows $<TARGET_FILE:nirs-vx31-tool>
                   ${CMAKE_BINARY_DIR}/viewer-under-wine.png)
  set_tests_properties(windows_installer_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE)
endif()
