# The browser backend (Emscripten): the GLES 2 renderer on WebGL through Emscripten's GL, the
# page platform and its animation-frame loop and WebAudio sound. Natively only the plain C++ of
# the page input is built, for its tests.
file(GLOB ENGINE_WEB_INPUT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/backend/web/WebInputQueue.cpp)
add_library(engine_web_input STATIC ${ENGINE_WEB_INPUT_SOURCES})
target_link_libraries(engine_web_input PUBLIC engine)
rougeline_warnings(engine_web_input)

if(NOT EMSCRIPTEN)
  return()
endif()

file(GLOB ENGINE_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/render/gl/*.cpp)
add_library(engine_gl STATIC ${ENGINE_GL_SOURCES})
target_link_libraries(engine_gl PUBLIC engine_base engine)
rougeline_warnings(engine_gl)

file(GLOB ENGINE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/backend/web/*.cpp)
list(REMOVE_ITEM ENGINE_WEB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/backend/web/WebInputQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend/web/KeyValueStoreWeb.cpp)
# The browser's store: the engine's KeyValueStore over the page's localStorage. Built into
# engine_base, where the native store is, so everything that links the store finds it.
target_sources(engine_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/backend/web/KeyValueStoreWeb.cpp)
add_library(engine_web STATIC ${ENGINE_WEB_SOURCES})
target_link_libraries(engine_web PUBLIC engine engine_gl engine_java engine_web_input)
rougeline_warnings(engine_web)
