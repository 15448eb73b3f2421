# The Debian package, made by CPack from the install rules: `cpack` in the build folder
# writes grimsy-vypra_VERSION_ARCH.deb. dpkg-shlibdeps (dpkg-dev) and file must be there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GV_NAME})
set(CPACK_PACKAGE_VENDOR "The Grimsy Vypra developers")
set(GV_PACKAGE_MAINTAINER "The Grimsy Vypra developers <developers@grimsyvypra.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)  # as dpkg-deb packs by default
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A game's command goes to /usr/games in the package (package-games.cmake says why).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-games.cmake)
# The runtime libraries come from what the game binary links, so the package never
# drags in the build or test tools.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL 1.2's symbols name the classic library, which apt would take on a bare machine;
# the game is made for the compatibility layer over SDL 2 (which provides that name),
# and runs on the classic library too where a player chose it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2-compat-shim | libsdl1.2debian, libenet7")
# Debian ships binaries stripped; the debugging build stays in the build folder.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake arcade game for one or two players on one keyboard")
# CPack puts the summary first, as the synopsis, and this below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer your snake over grass, snow and desert, eat the little men who stand,
follow, wander or flee, and keep clear of the border, the obstacle blocks, your
own body and the other snake. Every 50 points the level changes theme.
.
Four modes: adventure and longest for one player, head to head and instant head
to head for two. Difficulty 1 to 9 sets the number of men and obstacles, the
growth and the speed. Each player's best scores and screenshots are kept in
their own folder.")
include(CPack)
