# The Debian package: cmake --build build && (cd build && cpack) gives
# tarnisol_<version>-1_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnisol)
set(CPACK_PACKAGE_VENDOR "Tarnisol developers")
set(CPACK_PACKAGE_CONTACT "Tarnisol developers <tarnisol@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out and print a paper disc sleeve")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/tarnisol")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnisol developers <tarnisol@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line of the entry is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarnisol lays out one printed sheet that is cut out along its outline and
folded, so that it holds a disc and shows what is on it: two headings and two
columns of names, typically the file names on the disc. The list is filled by
hand, by scanning a folder, by dropping files on the window, from an m3u
playlist or a CUE sheet, with titles and lengths from the music files' tags;
sleeves are printed at their true size and saved as .tnl documents.
The interface is in Russian or in English.
.
The package also holds tarnisol-batch, which makes, checks and prints sleeves
from scripts without a window.")
# The libraries the programs link come from dpkg-shlibdeps; Qt loads the SVG
# pictures through a plug-in (and a sleeve's WebP or TIFF picture through those
# of qt6-image-formats-plugins), the sheet's fonts through fontconfig and its
# own dialogs' Russian from qt6-translations-l10n, and the print path loads
# libcups when it first prints, none of which a linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, libcups2, libqt6svg6, libtag1v5, qt6-translations-l10n, qt6-image-formats-plugins")
# Opening the help page, running on a Wayland desktop without XWayland, and
# the sheets of labels the disc label prints on (gLabels' template database).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, glabels-data")

include(CPack)
