# Desktop backend tests (label `desktop`): the GLES 2 renderer on an offscreen context, sound,
# and the real window under a virtual X server.
if(TARGET engine_gl AND TARGET engine_sdl)
  file(GLOB DESKTOP_RENDERER_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp)
  add_executable(desktop_renderer_tests ${DESKTOP_RENDERER_TESTS})
  target_link_libraries(desktop_renderer_tests PRIVATE engine_gl PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
  target_include_directories(desktop_renderer_tests PRIVATE ${PROJECT_SOURCE_DIR})
  rougeline_warnings(desktop_renderer_tests)
  gtest_discover_tests(desktop_renderer_tests PROPERTIES LABELS desktop DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()
