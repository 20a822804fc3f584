# Benchmarks that need more than the plain bench/*.cpp rule: the per-frame banner squeeze through
# real JNI and a JVM (needs the JDK).
if(TARGET engine_jni)
  add_executable(scale_view ${CMAKE_CURRENT_SOURCE_DIR}/jni/scale_view.cpp)
  target_link_libraries(scale_view PRIVATE benchmark::benchmark game engine_jni)
  target_compile_definitions(scale_view PRIVATE ROUGELINE_JAVA_CLASSES="${ROUGELINE_JAVA_CLASSES}")
  add_dependencies(scale_view rougeline_java_classes)
  rougeline_warnings(scale_view)
endif()
