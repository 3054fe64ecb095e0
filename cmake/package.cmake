# The Debian package: `cpack -G DEB` in a build directory makes
# tolvane_<version>_<arch>.deb from the install rules, laid out under /usr.
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quennick and the Tolvane developers")
set(CPACK_PACKAGE_CONTACT "Tolvane developers <maintainers@users.noreply.c-seed-b26bae76.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for xboard, learning from its own games")
set(CPACK_PACKAGE_DESCRIPTION "\
Tolvane is a chess engine for graphical interfaces that speak the xboard
(WinBoard) protocol. It searches with iterative deepening, alpha-beta and
quiescence search, plays from a built-in opening book and from a learning
file that its own games fill, and can speak its moves.
.
Installing it adds Tolvane to xboard's list of engines; started from that list
it keeps its files in ~/.local/share/tolvane. tolvane-uci is the same engine
for interfaces that speak UCI. The package also holds tolvane-tool (perft, search, bench, evaluation, learning-file listing and EPD
test suites) for people who test engines.
.
License: GPL-3.0-or-later.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C++ runtime from the programs' own links; the rest for the companions:
# a GUI to play in, and what tolvane-match and tolvane-make-voice run.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xboard")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb, xauth, phalanx, espeak-ng, sox, pulseaudio-utils | alsa-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git" "/out/")
include(CPack)
