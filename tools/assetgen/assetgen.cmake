# The asset generator and the custom command that writes the pack into ${ROUGELINE_ASSET_DIR}.
# The pack is regenerated only when the generator itself changes (its stamp depends on it).

find_path(LAME_INCLUDE_DIR lame/lame.h)
find_library(LAME_LIBRARY mp3lame)

if(NOT TARGET PkgConfig::CAIRO OR NOT LAME_INCLUDE_DIR OR NOT LAME_LIBRARY)
  message(WARNING "assetgen needs Cairo (libcairo2-dev) and LAME (libmp3lame-dev); the asset pack is not built")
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

file(GLOB_RECURSE ASSETGEN_SOURCES CONFIGURE_DEPENDS ${ASSETGEN_DIR}/*.cpp)
add_executable(assetgen ${ASSETGEN_SOURCES})
target_include_directories(assetgen PRIVATE ${ASSETGEN_INCLUDE_DIRS} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game
                                            ${LAME_INCLUDE_DIR})
target_link_libraries(assetgen PRIVATE PkgConfig::CAIRO ${LAME_LIBRARY} Threads::Threads)
# A build tool: always optimised and never instrumented, so the sanitizer presets build the
# same pack quickly (the game and tests keep their sanitizers).
set_property(TARGET assetgen PROPERTY COMPILE_OPTIONS "")
set_property(TARGET assetgen PROPERTY LINK_OPTIONS "")
rougeline_warnings(assetgen)
target_compile_options(assetgen PRIVATE -O2)

set(ASSETGEN_STAMP ${ROUGELINE_ASSET_DIR}/.assetgen-stamp)
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND assetgen --out ${ROUGELINE_ASSET_DIR} --stamp ${ASSETGEN_STAMP}
  DEPENDS assetgen
  COMMENT "Generating the asset pack in ${ROUGELINE_ASSET_DIR}"
  VERBATIM)
add_custom_target(asset_pack ALL DEPENDS ${ASSETGEN_STAMP})
