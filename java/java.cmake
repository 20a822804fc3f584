# Compiles the Java classes of java/ into ${ROUGELINE_JAVA_CLASSES} (target rougeline_java_classes)
# for the JNI tests and benchmark: the JVM they start takes that folder as its class path.
file(GLOB_RECURSE ROUGELINE_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.java)
set(ROUGELINE_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java/classes)
set(ROUGELINE_JAVA_CLASSES ${ROUGELINE_JAVA_CLASSES} PARENT_SCOPE)
set(stamp ${CMAKE_BINARY_DIR}/java/classes.stamp)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ROUGELINE_JAVA_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ROUGELINE_JAVA_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror --release 11 -d ${ROUGELINE_JAVA_CLASSES} ${ROUGELINE_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
  DEPENDS ${ROUGELINE_JAVA_SOURCES}
  COMMENT "Compiling the Java classes"
  VERBATIM)
add_custom_target(rougeline_java_classes DEPENDS ${stamp})
