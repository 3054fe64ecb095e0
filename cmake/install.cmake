# What `cmake --install` and the Debian package lay out, as Debian's chess
# engines do: the programs in games (on every user's PATH), the manual pages in
# section 6, the entry and logo that xboard's engine list picks up from
# share/games/plugins (xboard searches there under /usr and /usr/local), and
# the documentation.
include(GNUInstallDirs)

set(TOLVANE_INSTALL_PROGRAMDIR games CACHE STRING "Where the programs go, relative to the prefix")
set(TOLVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvane)
set(TOLVANE_INSTALL_PLUGINDIR ${CMAKE_INSTALL_DATAROOTDIR}/games/plugins)

foreach(program tolvane tolvane-tool tolvane-uci)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${TOLVANE_INSTALL_PROGRAMDIR})
  endif()
endforeach()
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/xboard-entry.sh
        DESTINATION ${TOLVANE_INSTALL_PROGRAMDIR} RENAME tolvane-xboard)
# The same starter beside the engine in the build tree, for the tests and for
# playing from a checkout: xboard -fcp "$PWD/build/tolvane-xboard".
configure_file(${PROJECT_SOURCE_DIR}/tools/xboard-entry.sh ${PROJECT_BINARY_DIR}/tolvane-xboard COPYONLY)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/make-voice.sh
        DESTINATION ${TOLVANE_INSTALL_PROGRAMDIR} RENAME tolvane-make-voice)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/match.sh
        DESTINATION ${TOLVANE_INSTALL_PROGRAMDIR} RENAME tolvane-match)

# Manual pages compressed as Debian ships them; man reads both forms.
file(GLOB page_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/man ${PROJECT_SOURCE_DIR}/man/*.6)
set(man_pages "")
foreach(page ${page_sources})
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/man/${page} > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(tolvane_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.eng DESTINATION ${TOLVANE_INSTALL_PLUGINDIR}/xboard)
# tolvane-uci in the list of UCI engines, which xboard runs through Polyglot.
if(TARGET tolvane-uci)
  install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane-uci.eng DESTINATION ${TOLVANE_INSTALL_PLUGINDIR}/uci)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.png DESTINATION ${TOLVANE_INSTALL_PLUGINDIR}/logos)
# xboard adds an engine-list entry only when the .eng file is newer than the
# settings it saved last, and installing keeps the checkout's file time: give
# the entry the time of the install. (The Debian package does the same in its
# postinst, since unpacking restores the time the package was built.)
install(CODE "file(TOUCH_NOCREATE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TOLVANE_INSTALL_PLUGINDIR}/xboard/tolvane.eng\")")
install(CODE "file(TOUCH_NOCREATE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TOLVANE_INSTALL_PLUGINDIR}/uci/tolvane-uci.eng\")")

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${TOLVANE_INSTALL_DOCDIR})
