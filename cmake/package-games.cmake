# Run by CPack on the staged package before it is packed. Debian keeps the commands of
# games in /usr/games, so the launcher's folder becomes that one; the launcher finds the
# game relative to its own place, and /usr/games lies as deep as /usr/bin.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(RENAME ${usr}/bin ${usr}/games)
