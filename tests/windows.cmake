# The Windows installer under wine (scripts/smoke-windows): installed, its
# tool's outputs compared with this build's tool, the viewer photographed.
# Skipped, with the reason in the test's output, where wine or the Qt for
# Windows (scripts/build-qt-windows, not built by a test run) is missing.
add_test(NAME windows_installer_smoke
         COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/smoke-windows $<TARGET_FILE:nirs-vx31-tool>
                 ${CMAKE_BINARY_DIR}/viewer-under-wine.png)
set_tests_properties(windows_installer_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE)
