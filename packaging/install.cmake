# SPDX-License-Identifier: Apache-2.0
# Installation as a desktop program and the Debian package made from it.
#
#   cmake --install build [--prefix DIR]     the files below
#   (cd build && cpack -G DEB)               nirs-vx31_<version>_<arch>.deb
#
# bin/                       nirs-vx31, nirs-vx31-tool
# share/applications/        the menu entry
# share/mime/packages/       the file type of the binary measurements
# share/icons/hicolor/       the application icon, 16 to 256 pixels and SVG
# share/metainfo/            the AppStream metadata
# share/nirs-vx31/examples/  the example measurements
# share/doc/nirs-vx31/       README.md, CHANGELOG.md (when present), LICENSE, copyright (Debian's
#                            machine-readable format), changelog.gz, docs/ (chapters and images)
# share/man/man1/            nirs-vx31.1.gz, nirs-vx31-tool.1.gz (help2man, from --help)
#
# The desktop's own databases (MIME, menu, icon cache) are brought up to date
# by the dpkg triggers of shared-mime-info, desktop-file-utils and the icon
# theme, so the package needs no maintainer scripts.

include(GNUInstallDirs)

# One name for the menu entry, the icon and the AppStream component.
set(VX31_APP_ID io.github.nirs_vx31.Viewer)
set(VX31_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS nirs-vx31 nirs-vx31-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VX31_PACKAGING_DIR}/${VX31_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VX31_PACKAGING_DIR}/nirs-vx31.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${VX31_PACKAGING_DIR}/${VX31_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${VX31_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${VX31_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/icon${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VX31_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VX31_APP_ID}.svg)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nirs-vx31/examples)
# The changelog Debian asks of every package, in its own format, compressed
# as Debian installs it.
configure_file(${VX31_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${VX31_PACKAGING_DIR}/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nirs-vx31)
# The project's own history of changes beside Debian's changelog.gz, when
# the tree has one.
if(EXISTS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nirs-vx31)
endif()
# The chapters and their pictures keep their place below README.md, so that
# the README's links into docs/ work in the installed copy too.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nirs-vx31/docs)

# A manual page per program, made by help2man from its --help and
# --version, so that the pages say what the programs say.
find_program(VX31_HELP2MAN help2man REQUIRED)
set(VX31_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(VX31_MAN_PAGES)
foreach(program nirs-vx31 nirs-vx31-tool)
  if(program STREQUAL nirs-vx31)
    set(_name "viewer for VX31 near-infrared tissue oximeter measurements")
    set(_include)
  else()
    set(_name "convert, inspect, draw and measure VX31 measurements from the command line")
    # Every command's own usage, options and units, in a section of its own.
    set(_include --include=${VX31_MAN_DIR}/commands.h2m)
  endif()
  add_custom_command(
    OUTPUT ${VX31_MAN_DIR}/${program}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VX31_MAN_DIR}
    COMMAND sh ${VX31_PACKAGING_DIR}/man-commands.sh $<TARGET_FILE:nirs-vx31-tool> ${VX31_MAN_DIR}/commands.h2m
    COMMAND ${VX31_HELP2MAN} --no-info --section=1 --name=${_name} ${_include}
            --output=${VX31_MAN_DIR}/${program}.1 $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${VX31_MAN_DIR}/${program}.1
    DEPENDS ${program} nirs-vx31-tool ${VX31_PACKAGING_DIR}/man-commands.sh
    VERBATIM)
  list(APPEND VX31_MAN_PAGES ${VX31_MAN_DIR}/${program}.1.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${VX31_MAN_PAGES})
install(FILES ${VX31_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The validators the desktop applies to these files, run by ctest so that a
# broken entry fails the build's tests instead of a user's menu.
if(VX31_BUILD_TESTS)
  add_test(NAME packaging_desktop_entry
           COMMAND desktop-file-validate ${VX31_PACKAGING_DIR}/${VX31_APP_ID}.desktop)
  add_test(NAME packaging_metainfo
           COMMAND appstreamcli validate --no-net ${PROJECT_BINARY_DIR}/packaging/${VX31_APP_ID}.metainfo.xml)
  add_test(NAME packaging_mime_detection
           COMMAND sh ${VX31_PACKAGING_DIR}/check-mime.sh ${VX31_PACKAGING_DIR}/nirs-vx31.xml
                   ${PROJECT_BINARY_DIR}/packaging/mime-check)
  # Every file above in a scratch install (the programs are built by then).
  # The Debian package itself, made from this build and checked by lintian:
  # no errors allowed.
  add_test(NAME packaging_deb_lintian
           COMMAND sh ${VX31_PACKAGING_DIR}/check-deb.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/packaging/deb-check
                   ${PROJECT_SOURCE_DIR})
  set_tests_properties(packaging_deb_lintian PROPERTIES TIMEOUT 900)
  add_test(NAME packaging_install_tree
           COMMAND sh ${VX31_PACKAGING_DIR}/check-install.sh ${PROJECT_BINARY_DIR} ${VX31_APP_ID}
                   ${PROJECT_BINARY_DIR}/packaging/install-check ${PROJECT_SOURCE_DIR})
endif()

# The Debian package. Shared-library dependencies (Qt 6, ICU, the C++
# run-time) come from dpkg-shlibdeps; what is loaded at run time without
# being linked is named here: the Japanese gothic font the layout is
# measured with, and Qt's platform plugins (the X11/Wayland window system).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nirs-vx31)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "NIRS VX31 viewer maintainers")
# The licence of the viewer's own code (the libraries built in keep theirs,
# listed in packaging/copyright).
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "maintainers <maintainers@users.noreply.c-seed-aa9a21e1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for VX31 near-infrared tissue oximeter measurements")
set(CPACK_PACKAGE_DESCRIPTION
    "Imports the measurement files of the VX31 tissue oximeter from its SD
card, archiving them in the home folder below NIRS_VX31/Data, and opens
binary (.VMR) and CSV measurements. Shows rSO2, oxHb, dxHb and toHb as
overlaid traces with zoom, pan, stretch and a moving average, reads
values under the pointer, computes desaturation statistics (baseline,
time and area below a threshold or a drop, events), exports CSV and EDF+
and prints one landscape A4 page. Includes nirs-vx31-tool, the same work
from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
