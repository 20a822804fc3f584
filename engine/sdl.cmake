# The SDL2 backend: window, input, GL context (also offscreen for headless screenshots) and
# SDL2_mixer sound. Drawing goes through the GLES 2 renderer (gl.cmake), which the caller wires in.
if(SDL2_FOUND AND SDL2_MIXER_FOUND AND TARGET engine_gl)
  file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/backend/sdl/*.cpp)
  add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
  target_link_libraries(engine_sdl PUBLIC engine engine_gl PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
  rougeline_warnings(engine_sdl)
else()
  message(STATUS "SDL2, SDL2_mixer or the GLES 2 renderer missing: the desktop backend is not built")
endif()
