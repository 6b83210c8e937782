# The Debian package of everything that is installed: `cmake --build --preset release --target
# package` writes examview_VERSION_ARCH.deb into the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME examview)
set(CPACK_PACKAGE_VENDOR "The Examview developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of recorded physiological examinations")
# The extended description, in lines that fit an 80-column terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Examview opens one examination file (.dat: a patient header and three channels"
  "of 7000 samples), shows the header and the three channels as stacked curves,"
  "places R, M and Z markers on characteristic points of the curves and prints a"
  "one-page report on the default printer. Its window is in Russian."
  ""
  "examtool runs the same analysis, pictures and reports on many examination files"
  "from the command line, measures every beat of the whole record (heart rate, B,"
  "C and X points, PEP, LVET, stroke volume), draws a review page of them and"
  "exports the recordings as EDF+, WFDB and CSV.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EXAMVIEW_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from what the programs link; the window's font, the Russian texts of Qt's
# own dialogs and the print scheduler's library (loaded at the first print) are files that no
# link names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
