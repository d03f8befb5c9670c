# The Debian package: `cpack -G DEB` in a build folder turns the install rules into flipstrip_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flipstrip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Flipstrip developers")
set(CPACK_PACKAGE_CONTACT "Flipstrip developers <flipstrip@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "play a sprite strip picture as an animation")
# Broken into lines by hand: dpkg and apt show the text as it is written.
set(CPACK_PACKAGE_DESCRIPTION
    "Flipstrip is a small desktop tool for people who draw sprite graphics for
games. It plays a sprite strip, one BMP or PNG image whose frames stand side
by side in a single row, as an animation, with a chosen sprite size, pause
between frames, hold before each repeat and direction of play. Kept open beside
an editor, it follows every save of the strip; both of its views zoom pixel for
pixel. What it plays can be saved as a GIF or a lossless animated WebP, from
the window or from the command line without a display.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program links: Qt's, and giflib's and libwebp's, which
# write its animations. Of what it loads at run time, which nothing links, the X11 platform plugin
# ships in libqt6gui6, one of those libraries; Qt's Russian texts are in the translations, without
# which the program still runs, in English where Qt speaks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# On a Wayland desktop Qt's Wayland plugin runs the program natively; without it the program runs
# through the desktop's X compatibility layer, as Debian's own Qt programs do unless it is installed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)

include(CPack)
