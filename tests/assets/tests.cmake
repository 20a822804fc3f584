# Asset pack tests (label `assets`): every manifest file exists with its size and decodes, the
# pictures fit the layout and the model's features, and the manifest covers every file name the
# game's code can form.
if(NOT TARGET assetgen_manifest OR NOT TARGET GTest::gtest)
  return()
endif()
pkg_check_modules(MPG123 IMPORTED_TARGET libmpg123)
if(NOT TARGET PkgConfig::MPG123)
  message(WARNING "libmpg123-dev not found; the asset pack tests are not built")
  return()
endif()

file(GLOB ASSET_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(assets_tests ${ASSET_TEST_SOURCES})
target_include_directories(assets_tests SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(assets_tests PRIVATE assetgen_manifest PkgConfig::TINYXML2 PkgConfig::MPG123 GTest::gtest
  GTest::gtest_main)
target_compile_definitions(assets_tests PRIVATE ROUGELINE_ASSET_DIR="${ROUGELINE_ASSET_DIR}"
  ROUGELINE_GAME_DIR="${PROJECT_SOURCE_DIR}/game")
rougeline_warnings(assets_tests)
# Decoding the whole pack is the bulk of the run: keep the decoders optimised in every preset.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Decoders.cpp PROPERTIES COMPILE_OPTIONS "-O2")
if(TARGET asset_pack)
  add_dependencies(assets_tests asset_pack)
endif()
gtest_discover_tests(assets_tests PROPERTIES LABELS assets DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
