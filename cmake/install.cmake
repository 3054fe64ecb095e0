# What `cmake --install` puts beside the two programs: the manual pages, the
# helper scripts, and the entry and logo that xboard's engine list picks up
# from share/games/plugins (xboard searches there under /usr and /usr/local).
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/man/tolvane.6 ${PROJECT_SOURCE_DIR}/man/tolvane-tool.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/make-voice.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tolvane-make-voice)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/match.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tolvane-match)
install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.eng
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/plugins/xboard)
install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/plugins/logos)
