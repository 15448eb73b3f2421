# Installing the game like any Linux game: the binary out of the PATH, its pictures and
# sounds in the data directory, a launcher on the PATH that gives each player a folder of
# their own to run in, a menu entry, icons, AppStream metainfo, a manual page, the
# copyright file and the changelog. The Debian package (cmake/package.cmake) is made of
# these same rules.
include(GNUInstallDirs)
# Folders the install makes on its way are 0755 whatever the umask of who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(GV_NAME grimsy-vypra)
# The reverse-DNS name that desktops and software centres know the game by.
set(GV_APP_ID org.grimsyvypra.GrimsyVypra)
set(GV_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/${GV_NAME})
set(GV_INSTALL_DATAROOT ${CMAKE_INSTALL_DATADIR}/${GV_NAME})

install(TARGETS gv RUNTIME DESTINATION ${GV_INSTALL_GAMEDIR})
# The shipped boards lie beside the pictures and sounds; a player's own go in the
# player's folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pixmaps ${PROJECT_SOURCE_DIR}/music ${PROJECT_SOURCE_DIR}/boards
        DESTINATION ${GV_INSTALL_DATAROOT})

# The launcher reaches the game and its data relative to its own place, so the same
# script works under any prefix and from a DESTDIR staging folder.
file(RELATIVE_PATH GV_BIN_TO_GAME ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${GV_NAME}/gv)
file(RELATIVE_PATH GV_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/${GV_NAME})
configure_file(${PROJECT_SOURCE_DIR}/dist/${GV_NAME}.in ${PROJECT_BINARY_DIR}/dist/${GV_NAME} @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/dist/${GV_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/dist/${GV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The 32 px icon is the window icon itself; the larger ones come from the same drawing.
install(FILES ${PROJECT_SOURCE_DIR}/pixmaps/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME ${GV_APP_ID}.png)
foreach(size 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${GV_APP_ID}.png)
endforeach()

# SOURCE_DATE_EPOCH, when set, fixes the release date for reproducible packages.
string(TIMESTAMP GV_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/dist/${GV_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/dist/${GV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${GV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go compressed, at the highest level and without a name
# or time in the header, as Debian wants them; the same bytes on every build.
function(gv_gzip source target)
  execute_process(COMMAND gzip -9n INPUT_FILE ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

gv_gzip(${PROJECT_SOURCE_DIR}/dist/${GV_NAME}.6 ${PROJECT_BINARY_DIR}/dist/${GV_NAME}.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/dist/${GV_NAME}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The copyright file and the changelog where Debian looks for them; a package whose
# version has no Debian revision names its changelog changelog.gz.
set(GV_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${GV_NAME})
gv_gzip(${PROJECT_SOURCE_DIR}/dist/debian/changelog ${PROJECT_BINARY_DIR}/dist/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${PROJECT_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${GV_INSTALL_DOCDIR})

# The installed files as a desktop and a software centre read them, from a staged install.
if(GV_TESTS)
  set(stage ${PROJECT_BINARY_DIR}/install-stage)
  add_test(NAME install_stage
    COMMAND sh -c "rm -rf \"$1\" && DESTDIR=\"$1\" \"$2\" --install \"$3\" --prefix /usr"
            sh ${stage} ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR})
  add_test(NAME install_desktop_entry_valid
    COMMAND desktop-file-validate ${stage}/usr/share/applications/${GV_APP_ID}.desktop)
  # The whole tree, so the metainfo's launchable must find the installed desktop entry.
  add_test(NAME install_metainfo_valid COMMAND appstreamcli validate-tree --no-net ${stage}/usr)
  add_test(NAME install_man_page_valid
    COMMAND sh -c "LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" >/dev/null"
            sh ${stage}/usr/share/man/man6/${GV_NAME}.6.gz)
  set_tests_properties(install_stage PROPERTIES FIXTURES_SETUP gv_installed LABELS "unit")
  set_tests_properties(install_desktop_entry_valid install_metainfo_valid install_man_page_valid PROPERTIES
    FIXTURES_REQUIRED gv_installed LABELS "unit")
  # Both tools report some faults (a request groff does not know, a desktop entry that
  # would only show in a catch-all menu section) and still succeed: a clean file prints nothing.
  set_tests_properties(install_desktop_entry_valid install_man_page_valid PROPERTIES FAIL_REGULAR_EXPRESSION ".")
endif()
