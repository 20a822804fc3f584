# Desktop backend tests (label `desktop`): the GLES 2 renderer on an offscreen context, and the
# real window under a private virtual X server (the tests start Xvfb themselves).
if(TARGET engine_gl AND TARGET engine_sdl)
  add_executable(desktop_renderer_tests ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp)
  target_link_libraries(desktop_renderer_tests PRIVATE engine_gl PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
  target_include_directories(desktop_renderer_tests PRIVATE ${PROJECT_SOURCE_DIR})
  rougeline_warnings(desktop_renderer_tests)
  gtest_discover_tests(desktop_renderer_tests PROPERTIES LABELS desktop DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

  add_executable(desktop_backend_tests ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ad_overlay_test.cpp)
  target_link_libraries(desktop_backend_tests PRIVATE engine_sdl GTest::gtest GTest::gtest_main)
  target_include_directories(desktop_backend_tests PRIVATE ${PROJECT_SOURCE_DIR})
  rougeline_warnings(desktop_backend_tests)
  gtest_discover_tests(desktop_backend_tests PROPERTIES LABELS desktop DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

  add_executable(desktop_window_tests ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp)
  target_link_libraries(desktop_window_tests PRIVATE engine_sdl GTest::gtest GTest::gtest_main)
  target_include_directories(desktop_window_tests PRIVATE ${PROJECT_SOURCE_DIR} ${STB_INCLUDE_DIR})
  rougeline_warnings(desktop_window_tests)
  gtest_discover_tests(desktop_window_tests PROPERTIES LABELS desktop RUN_SERIAL TRUE
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

  # The program itself, in the window and headless (needs the asset pack to check the layout).
  if(TARGET rougeline)
    add_executable(desktop_program_tests ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp)
    target_link_libraries(desktop_program_tests PRIVATE engine GTest::gtest GTest::gtest_main)
    target_include_directories(desktop_program_tests PRIVATE ${PROJECT_SOURCE_DIR} ${STB_INCLUDE_DIR})
    target_compile_definitions(desktop_program_tests PRIVATE ROUGELINE_ASSET_DIR="${ROUGELINE_ASSET_DIR}"
      ROUGELINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(desktop_program_tests rougeline)
    rougeline_warnings(desktop_program_tests)
    gtest_discover_tests(desktop_program_tests PROPERTIES LABELS desktop RUN_SERIAL TRUE
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endif()
