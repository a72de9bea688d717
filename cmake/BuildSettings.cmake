# Build settings: the values that identify this game to the publisher's services and the
# outside addresses it uses. This is the one place they are set; pass -DWH_...=value to
# override any of them for a build.
set(WH_APP_ID "whiskerhouse" CACHE STRING "Application id (names the save store)")
set(WH_DESKTOP_ID "org.whiskerhouse.WhiskerHouse" CACHE STRING
    "Desktop application id: the menu entry, the metainfo and the window's class")
set(WH_GAME_TITLE "Whisker House" CACHE STRING "Display title passed to the game service")
set(WH_GAME_KEY "318047" CACHE STRING "Six-digit game service key (never logged)")
set(WH_AD_APP_ID "462" CACHE STRING "Advert service app id")
set(WH_AD_SPLASH_ID "1485" CACHE STRING "Splash advert placement")
set(WH_AD_BANNER_ID "1484" CACHE STRING "Banner placement")
set(WH_AD_VIDEO_ID "1486" CACHE STRING "Rewarded video placement")
set(WH_STORE_URL_IOS "https://apps.apple.com/jp/app/id6443790541" CACHE STRING "Store link on iOS")
set(WH_STORE_URL_OTHER "https://play.google.com/store/apps/details?id=jp.whiskerhouse.companion"
    CACHE STRING "Store link elsewhere")
set(WH_PROBE_URL "https://www.example.com/" CACHE STRING "Reachability probe address")

if(NOT WH_GAME_KEY MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "WH_GAME_KEY must be six decimal digits")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
