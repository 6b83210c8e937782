# The Debian packages of what is installed: `cmake --build --preset release --target package`
# writes examview_VERSION_ARCH.deb (the programs) and python3-examview_VERSION_ARCH.deb (the
# Python module) into the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL examview python)
set(CPACK_DEBIAN_PACKAGE_SOURCE examview)
set(CPACK_PACKAGE_NAME examview)
set(CPACK_PACKAGE_VENDOR "The Examview developers")
# Each package's summary, then its extended description, in lines that fit an 80-column
# terminal (CPack would put one summary before every package's description).
string(JOIN "\n" CPACK_COMPONENT_EXAMVIEW_DESCRIPTION
  "viewer of recorded physiological examinations"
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
set(CPACK_DEBIAN_EXAMVIEW_PACKAGE_NAME examview)
set(CPACK_DEBIAN_EXAMVIEW_PACKAGE_DEPENDS "fonts-liberation2, libcups2, qt6-translations-l10n")

# The module is built for one Python, Debian's python3 of the build machine, and imports its
# numpy and pandas; Dask's distributed runs an archive on a cluster.
string(REPLACE "." ";" python_version "${EXAMVIEW_PYTHON_VERSION}")
list(GET python_version 0 python_major)
list(GET python_version 1 python_minor)
math(EXPR python_next "${python_minor} + 1")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-examview)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3 (>= ${EXAMVIEW_PYTHON_VERSION}), \
python3 (<< ${python_major}.${python_next}), python3-numpy, python3-pandas")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-distributed")
string(JOIN "\n" CPACK_COMPONENT_PYTHON_DESCRIPTION
  "examinations and their beats for Python 3 (numpy, pandas, Dask)"
  "The module examview reads Examview's examination files (.dat) into numpy"
  "arrays, gives the window's analysis and every beat of the whole record (heart"
  "rate, B, C and X points, PEP, LVET, stroke volume) as pandas tables, exports"
  "recordings as EDF+, WFDB and CSV, and analyses archives of many files on a"
  "Dask cluster, with the same code and results as examtool.")
include(CPack)
