# The bridge through real JNI: a JVM started in the test process calls the Java classes of java/
# and, through the natives library the Java side loads, the game's rewarded-ad call-backs.
if(NOT TARGET engine_jni OR NOT TARGET test_harness)
  return()
endif()

# The JVM resolves JNI-named natives only in a library the Java side loaded itself. The library
# holds just the exported entry points; they call into the test executable (ENABLE_EXPORTS), so
# there is one listener slot, the game's.
add_library(rougeline_bridge_natives SHARED ${PROJECT_SOURCE_DIR}/game/bridge/PelorinNatives.cpp)
target_include_directories(rougeline_bridge_natives PRIVATE ${PROJECT_SOURCE_DIR}/game
  $<TARGET_PROPERTY:engine_jni,INTERFACE_INCLUDE_DIRECTORIES>)
rougeline_warnings(rougeline_bridge_natives)

file(GLOB BRIDGE_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/jni/*.cpp)
add_executable(bridge_jni_tests ${BRIDGE_JNI_TEST_SOURCES})
target_link_libraries(bridge_jni_tests PRIVATE test_harness game engine_jni GTest::gtest GTest::gtest_main)
set_target_properties(bridge_jni_tests PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(bridge_jni_tests PRIVATE
  ROUGELINE_JAVA_CLASSES="${ROUGELINE_JAVA_CLASSES}"
  ROUGELINE_BRIDGE_NATIVES="$<TARGET_FILE:rougeline_bridge_natives>"
  ROUGELINE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures" ROUGELINE_ASSET_DIR="${ROUGELINE_ASSET_DIR}")
add_dependencies(bridge_jni_tests rougeline_bridge_natives rougeline_java_classes)
rougeline_warnings(bridge_jni_tests)
# The JVM takes SIGSEGV on purpose, and its own allocations look like leaks. Its threads
# synchronise through atomics ThreadSanitizer cannot see, so under it only instrumented code is
# checked. (One variable: the discovery script does not keep a list in ENVIRONMENT.)
if(ROUGELINE_TSAN)
  set(jvm_sanitizer_env "TSAN_OPTIONS=ignore_noninstrumented_modules=1")
else()
  set(jvm_sanitizer_env "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
endif()
gtest_discover_tests(bridge_jni_tests PROPERTIES LABELS bridge ENVIRONMENT "${jvm_sanitizer_env}"
  DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
