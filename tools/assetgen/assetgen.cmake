# The asset generator and the custom command that writes the pack into ${ROUGELINE_ASSET_DIR}.
# The pack is regenerated only when the generator itself changes (its stamp depends on it).

find_path(LAME_INCLUDE_DIR lame/lame.h)
find_library(LAME_LIBRARY mp3lame)
# The pictures' palette (libimagequant) and their PNG files (libpng).
pkg_check_modules(IMAGEQUANT IMPORTED_TARGET imagequant)
# Cairo draws text through fontconfig (the pack test lets its caches go at the end).
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
find_package(PNG)

if(NOT TARGET PkgConfig::CAIRO OR NOT LAME_INCLUDE_DIR OR NOT LAME_LIBRARY OR NOT TARGET PkgConfig::IMAGEQUANT
   OR NOT TARGET PNG::PNG OR NOT TARGET PkgConfig::FONTCONFIG)
  message(WARNING "assetgen needs Cairo (libcairo2-dev), LAME (libmp3lame-dev), libimagequant-dev and libpng-dev; "
                  "the asset pack is not built")
  return()
endif()

set(ASSETGEN_DIR ${CMAKE_CURRENT_LIST_DIR}/src)
# src/ holds main.cpp and the drawing kit every room uses (Paint); the rooms: model/ (the figure,
# its makeup, hair, clothes and accessories, the picture windows), interface/ (buttons and
# popups), scenery/ (backgrounds and panels), sounds/, particles/ and pack/ (the manifest, the
# drawers' table and the contact sheets). Headers are included by name from any room.
set(ASSETGEN_INCLUDE_DIRS ${ASSETGEN_DIR} ${ASSETGEN_DIR}/model ${ASSETGEN_DIR}/interface ${ASSETGEN_DIR}/scenery
    ${ASSETGEN_DIR}/sounds ${ASSETGEN_DIR}/particles ${ASSETGEN_DIR}/pack)

# The manifest alone, for the pack test (no drawing libraries).
file(GLOB_RECURSE ASSETGEN_MANIFEST_SOURCES CONFIGURE_DEPENDS ${ASSETGEN_DIR}/Manifest.cpp)
add_library(assetgen_manifest STATIC ${ASSETGEN_MANIFEST_SOURCES})
# The model's geometry is the game's table (play/ModelGeometry.h, on engine/core/Math.h).
target_include_directories(assetgen_manifest PUBLIC ${ASSETGEN_INCLUDE_DIRS} ${PROJECT_SOURCE_DIR}
                                                    ${PROJECT_SOURCE_DIR}/game)
rougeline_warnings(assetgen_manifest)

# The drawing and the writing, also for the pack test (which draws each picture again to measure
# the written file against it).
file(GLOB_RECURSE ASSETGEN_SOURCES CONFIGURE_DEPENDS ${ASSETGEN_DIR}/*.cpp)
# It compiles the manifest itself, uninstrumented like the rest of the tool (assetgen_manifest
# carries the sanitizer presets' instrumentation, which the tool does not link).
list(REMOVE_ITEM ASSETGEN_SOURCES ${ASSETGEN_DIR}/main.cpp)
add_library(assetgen_draw STATIC ${ASSETGEN_SOURCES})
target_include_directories(assetgen_draw PUBLIC ${ASSETGEN_INCLUDE_DIRS} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game
                                                ${LAME_INCLUDE_DIR})
target_link_libraries(assetgen_draw PUBLIC PkgConfig::CAIRO PkgConfig::FONTCONFIG PkgConfig::IMAGEQUANT PNG::PNG
  ${LAME_LIBRARY} Threads::Threads)
add_executable(assetgen ${ASSETGEN_DIR}/main.cpp)
target_link_libraries(assetgen PRIVATE assetgen_draw)
# A build tool: always optimised and never instrumented, so the sanitizer presets build the
# same pack quickly (the game and tests keep their sanitizers).
foreach(t assetgen assetgen_draw)
  set_property(TARGET ${t} PROPERTY COMPILE_OPTIONS "")
  set_property(TARGET ${t} PROPERTY LINK_OPTIONS "")
  rougeline_warnings(${t})
  target_compile_options(${t} PRIVATE -O2)
endforeach()

set(ASSETGEN_STAMP ${ROUGELINE_ASSET_DIR}/.assetgen-stamp)
# The browser build's app icons go beside the pack (they are not the game's).
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND assetgen --out ${ROUGELINE_ASSET_DIR} --stamp ${ASSETGEN_STAMP} --web-icons ${ROUGELINE_ASSET_DIR}-web-icons
  DEPENDS assetgen
  COMMENT "Generating the asset pack in ${ROUGELINE_ASSET_DIR}"
  VERBATIM)
add_custom_target(asset_pack ALL DEPENDS ${ASSETGEN_STAMP})
