# The JNI gate (engine_jni), linked only where a JVM is wanted, and the Java classes the JNI
# tests and benchmarks call. Skipped without a JDK.
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} ${JAVA_HOME})
  unset(JNI_FOUND CACHE)
  find_package(JNI)
  find_package(Java COMPONENTS Development)
endif()
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "No JDK found: the JNI gate, its tests and benchmark are not built")
  return()
endif()

add_library(engine_jni STATIC ${CMAKE_CURRENT_SOURCE_DIR}/java/jni/JniJavaGate.cpp)
target_include_directories(engine_jni PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(engine_jni PUBLIC engine_java ${JAVA_JVM_LIBRARY})
rougeline_warnings(engine_jni)

include(${PROJECT_SOURCE_DIR}/java/java.cmake)
