# The SDL2 backend: window, input, GL context (also offscreen for headless screenshots),
# SDL2_mixer sound, screenshots and frame statistics.
if(SDL2_FOUND AND SDL2_MIXER_FOUND)
  file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/backend/sdl/*.cpp)
  add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
  target_include_directories(engine_sdl PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(engine_sdl PUBLIC engine engine_gl engine_java PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
  target_compile_definitions(engine_sdl PRIVATE
    ROUGELINE_SYSTEM_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  rougeline_warnings(engine_sdl)
else()
  message(STATUS "SDL2 or SDL2_mixer not found: the desktop backend is not built")
endif()
