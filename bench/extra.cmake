# Benchmarks that need more than the plain bench/*.cpp rule: the per-frame banner squeeze through
# real JNI and a JVM (needs the JDK).
if(TARGET engine_jni)
  add_executable(scale_view ${CMAKE_CURRENT_SOURCE_DIR}/jni/scale_view.cpp)
  target_link_libraries(scale_view PRIVATE benchmark::benchmark game engine_jni)
  target_compile_definitions(scale_view PRIVATE ROUGELINE_JAVA_CLASSES="${ROUGELINE_JAVA_CLASSES}")
  add_dependencies(scale_view rougeline_java_classes)
  rougeline_warnings(scale_view)
endif()
# One paint stroke event drawn into the canvas by the GLES 2 renderer on an offscreen context
# (needs the GL renderer and SDL's offscreen driver).
if(TARGET engine_gl AND TARGET engine_sdl)
  add_executable(paint_stroke ${CMAKE_CURRENT_SOURCE_DIR}/gl/paint_stroke.cpp)
  target_link_libraries(paint_stroke PRIVATE benchmark::benchmark game engine_headless engine_sdl)
  target_include_directories(paint_stroke PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/game)
  target_compile_definitions(paint_stroke PRIVATE ROUGELINE_ASSET_DIR="${ROUGELINE_ASSET_DIR}")
  rougeline_warnings(paint_stroke)
endif()
# Not a benchmark: the screenshot comparison used to check that drawing changes show the same
# pictures (`shots_compare BEFORE AFTER [TOLERANCE]`).
add_executable(shots_compare ${CMAKE_CURRENT_SOURCE_DIR}/check/shots_compare.cpp)
target_include_directories(shots_compare SYSTEM PRIVATE ${STB_INCLUDE_DIR})
rougeline_warnings(shots_compare)
# What autoplay games ask of the renderer, scene by scene: pixels shaded per screen pixel and
# the frames drawn though nothing changed (the GLES 2 renderer on an offscreen context).
if(TARGET engine_gl AND TARGET engine_sdl AND TARGET rougeline_program)
  add_executable(draw_replay ${CMAKE_CURRENT_SOURCE_DIR}/gl/draw_replay.cpp)
  target_link_libraries(draw_replay PRIVATE benchmark::benchmark rougeline_program engine_sdl)
  target_include_directories(draw_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/game)
  rougeline_warnings(draw_replay)
endif()
# The window's yardstick: one full-screen blended textured quad a frame, with SDL2 and GLES 2
# alone (bench/gl/window_side_by_side.sh runs it beside the game's window).
if(TARGET engine_sdl)
  pkg_check_modules(WINDOW_QUAD_GLES IMPORTED_TARGET glesv2)
  add_executable(window_quad ${CMAKE_CURRENT_SOURCE_DIR}/gl/window_quad.cpp)
  target_link_libraries(window_quad PRIVATE PkgConfig::SDL2 PkgConfig::WINDOW_QUAD_GLES)
  rougeline_warnings(window_quad)
endif()
# The texture bytes autoplay games hold, scene by scene (the GLES 2 renderer on an offscreen
# context).
if(TARGET engine_gl AND TARGET engine_sdl AND TARGET rougeline_program)
  add_executable(picture_memory ${CMAKE_CURRENT_SOURCE_DIR}/gl/picture_memory.cpp)
  target_link_libraries(picture_memory PRIVATE benchmark::benchmark rougeline_program engine_sdl)
  target_include_directories(picture_memory PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/game)
  rougeline_warnings(picture_memory)
endif()
