# One warning set for all our own targets.
function(rougeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
  # GCC's flow analysis reports false "maybe uninitialized" inside the standard library (std::regex,
  # std::function) once sanitizers instrument the code.
  if(ROUGELINE_SANITIZE OR ROUGELINE_TSAN)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  # GCC 12 reports false overflows and overlaps inside std::string / std::vector once the
  # optimiser inlines them (GCC bugs 105329, 105651, 106199).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  if(ROUGELINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
