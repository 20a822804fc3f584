# The browser build's libraries, in place of the system ones (Dependencies.cmake): Emscripten's
# own GL and HTML5 APIs, stb from Debian's headers (header-only), tinyxml2 compiled from its
# Debian source (tools/web-deps.sh puts it in .deps/), no SQLite (the store is on localStorage)
# and no threads (no SharedArrayBuffer needed, so any static server can host the page).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the Emscripten toolchain (cmake --preset web)")
endif()

# GCC-only warning flags in the shared warning set are unknown to clang.
add_compile_options(-Wno-unknown-warning-option)

find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(ROUGELINE_TINYXML2_DIR ${PROJECT_SOURCE_DIR}/.deps/tinyxml2 CACHE PATH "tinyxml2's source (tinyxml2.cpp, tinyxml2.h)")
if(NOT EXISTS ${ROUGELINE_TINYXML2_DIR}/tinyxml2.cpp)
  message(FATAL_ERROR "tinyxml2's source is missing from ${ROUGELINE_TINYXML2_DIR}: run tools/deps.sh web")
endif()
add_library(tinyxml2_web STATIC ${ROUGELINE_TINYXML2_DIR}/tinyxml2.cpp)
target_include_directories(tinyxml2_web SYSTEM PUBLIC ${ROUGELINE_TINYXML2_DIR})
add_library(PkgConfig::TINYXML2 ALIAS tinyxml2_web)

# The standard library's threads need no extra library without pthreads.
add_library(rougeline_no_threads INTERFACE)
add_library(Threads::Threads ALIAS rougeline_no_threads)

# The asset pack comes from a native build (its generator draws with Cairo): by default the
# release preset's.
set(ROUGELINE_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/release/assets CACHE PATH "The generated asset pack to ship with the page")
