# Third-party libraries. Only platform/*.cpp and content/*.cpp see their headers.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Debian's BulletConfig.cmake points at paths that do not exist; pkg-config is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The window asks the X server directly whether a window manager runs.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(nlohmann_json 3 REQUIRED)

add_library(ironroad_thirdparty INTERFACE)
target_link_libraries(ironroad_thirdparty INTERFACE
  PkgConfig::BULLET PkgConfig::SDL2 PkgConfig::X11 PkgConfig::SDL2TTF PkgConfig::SDL2MIXER PkgConfig::EPOXY PkgConfig::EGL
  PkgConfig::PNG nlohmann_json::nlohmann_json Threads::Threads)
# stb is header-only and lives in /usr/include/stb on Debian.
target_include_directories(ironroad_thirdparty SYSTEM INTERFACE /usr/include/stb)
add_library(ironroad::thirdparty ALIAS ironroad_thirdparty)

add_library(ironroad_json INTERFACE)
target_link_libraries(ironroad_json INTERFACE nlohmann_json::nlohmann_json)
add_library(ironroad::json ALIAS ironroad_json)
