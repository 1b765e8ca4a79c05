# `cpack -G DEB` in a build folder: vrk-info_<version>_amd64.deb, its dependencies computed from
# the binaries by dpkg-shlibdeps, with the copyright and the changelog in Debian's places. The
# package installs under the prefix the build was configured with, as the viewer has its data
# directory built in; a Debian package wants -DCMAKE_INSTALL_PREFIX=/usr, and cpack refuses
# another prefix for it (packaging_check.cmake).
set(CPACK_PACKAGE_NAME vrk-info)
set(CPACK_PACKAGE_VENDOR "vrk-info developers")
set(CPACK_PACKAGE_CONTACT "vrk-info developers <vrk-info@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vorkel's info page, a DOS info viewer on an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION
    "vrk-info shows the info page of the music group Vorkel: one 640 x 480 screen in
256 colours with the group's logo, a menu of four topics and a framed text
panel, read with the cursor keys. It is a native port of a DOS program whose
own code runs on an emulated 386 with a VGA, a VESA BIOS, DOS and a keyboard
controller, shown in a window, in a terminal or headless.
.
vrk-nfo makes, checks and takes apart the viewer's data file, VRK.NFO, from a
Linux console font and any picture.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/vrk-info")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging_check.cmake)
include(CPack)
