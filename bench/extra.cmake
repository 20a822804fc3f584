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
