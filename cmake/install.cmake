# Installing the desktop game as Debian and freedesktop.org lay it out, and its Debian
# package (cpack -G DEB). Included from the top-level CMakeLists.txt once the targets exist.
#
#   cmake --install build --prefix P     (DESTDIR honoured)
#     P/games/whiskerhouse                      the game
#     P/share/games/whiskerhouse/               scenes, text, art, sounds, music, icons
#     P/share/applications/ID.desktop           the menu entry
#     P/share/metainfo/ID.metainfo.xml          AppStream: what software centres show
#     P/share/icons/hicolor/*/apps/ID.{svg,png} the icon
#     P/share/man/man6/whiskerhouse.6.gz        the manual page
#     P/share/doc/whiskerhouse/                 copyright, changelog
#
# ID is WH_DESKTOP_ID (cmake/BuildSettings.cmake). The game finds its data beside itself
# (src/platform/assets.h), so the tree may be moved as a whole.
if(EMSCRIPTEN OR NOT WH_BUILD_DESKTOP)
  return()
endif()

set(WH_VERSION "1.0.0")
set(WH_RELEASE_DATE "2026-12-25")
set(WH_INSTALL_LAYOUT "games" CACHE STRING
  "games: the game in <prefix>/games, its data in share/games/whiskerhouse (Debian's games \
policy); plain: bin and share/whiskerhouse")
set_property(CACHE WH_INSTALL_LAYOUT PROPERTY STRINGS games plain)
set(WH_SCREENSHOT_URL "https://whiskerhouse.org/screenshots" CACHE STRING
  "Where the metainfo's screenshots are published (the files are installed beside the data)")

# These name installed files and folders: nothing but the plain forms is taken.
if(NOT WH_DESKTOP_ID MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "WH_DESKTOP_ID must be a reverse-DNS name such as org.example.Game")
endif()
if(WH_INSTALL_LAYOUT STREQUAL "games")
  set(wh_bindir games)
  set(wh_datadir share/games/whiskerhouse)
elseif(WH_INSTALL_LAYOUT STREQUAL "plain")
  set(wh_bindir bin)
  set(wh_datadir share/whiskerhouse)
else()
  message(FATAL_ERROR "WH_INSTALL_LAYOUT is games or plain")
endif()
if(NOT WH_SCREENSHOT_URL MATCHES "^https://[A-Za-z0-9./_-]+$")
  message(FATAL_ERROR "WH_SCREENSHOT_URL must be a plain https address")
endif()

set(wh_pack_src ${PROJECT_SOURCE_DIR}/packaging)
set(wh_pack ${CMAKE_BINARY_DIR}/packaging)
configure_file(${wh_pack_src}/whiskerhouse.desktop.in ${wh_pack}/${WH_DESKTOP_ID}.desktop @ONLY)
configure_file(${wh_pack_src}/whiskerhouse.metainfo.xml.in
  ${wh_pack}/${WH_DESKTOP_ID}.metainfo.xml @ONLY)

# The icon's pictures, drawn from our one source at build time; the compressed manual page
# and changelog, as Debian keeps them.
find_program(WH_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(WH_GZIP gzip REQUIRED)
set(wh_icon_svg ${PROJECT_SOURCE_DIR}/assets/icons/whiskerhouse.svg)
set(wh_icon_sizes 48 64 128 256 512)
set(wh_pack_outputs)
foreach(size ${wh_icon_sizes})
  set(png ${wh_pack}/icons/${size}/${WH_DESKTOP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wh_pack}/icons/${size}
    COMMAND ${WH_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${wh_icon_svg}
    DEPENDS ${wh_icon_svg} VERBATIM)
  list(APPEND wh_pack_outputs ${png})
endforeach()
foreach(doc whiskerhouse.6 changelog)
  add_custom_command(OUTPUT ${wh_pack}/${doc}.gz
    COMMAND ${WH_GZIP} -9nc ${wh_pack_src}/${doc} > ${wh_pack}/${doc}.gz
    DEPENDS ${wh_pack_src}/${doc} VERBATIM)
  list(APPEND wh_pack_outputs ${wh_pack}/${doc}.gz)
endforeach()
add_custom_target(whiskerhouse-install-files ALL DEPENDS ${wh_pack_outputs})
# Whatever builds the game makes what installing it needs.
add_dependencies(whiskerhouse whiskerhouse-install-files)

install(TARGETS whiskerhouse RUNTIME DESTINATION ${wh_bindir})
foreach(dir scenes text art sounds music icons)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${dir} DESTINATION ${wh_datadir})
endforeach()
# The metainfo's screenshots: the picture suite's references of three screens.
set(wh_refs ${PROJECT_SOURCE_DIR}/tests/pictures/references)
foreach(pair room3_papa_day:fathers-room garden_strays:garden cat_album_page3:cat-album)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  install(FILES ${wh_refs}/${from}.png DESTINATION ${wh_datadir}/screenshots RENAME ${to}.png)
endforeach()
install(FILES ${wh_pack}/${WH_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${wh_pack}/${WH_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${wh_icon_svg} DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${WH_DESKTOP_ID}.svg)
foreach(size ${wh_icon_sizes})
  install(FILES ${wh_pack}/icons/${size}/${WH_DESKTOP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${wh_pack}/whiskerhouse.6.gz DESTINATION share/man/man6)
install(FILES ${wh_pack_src}/copyright ${wh_pack}/changelog.gz DESTINATION share/doc/whiskerhouse)

# The Debian package: cpack -G DEB in the build folder. The game in /usr/games and its data
# in /usr/share/games/whiskerhouse; the libraries it links found by dpkg-shlibdeps; the font
# from Debian's own package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME whiskerhouse)
set(CPACK_PACKAGE_VERSION ${WH_VERSION})
set(CPACK_PACKAGE_VENDOR "The Whisker House developers")
set(CPACK_PACKAGE_CONTACT "Whisker House <games@whiskerhouse.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack sets each line after the first one space in, as a control file's field wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "gentle cat-keeping game
Whisker House is a cat-keeping game in a portrait window. A house of four
rooms is swiped through: a garden and the daughter's, father's and mother's
rooms. Cosy spots pay coins on wall-clock timers, the family comes home at set
hours and grows fond of the house cat, snacks in the garden bring thirty kinds
of stray cats and a bird feeder brings birds with stories. Albums collect it
all, and the house goes on while the game is closed.")
include(CPack)
