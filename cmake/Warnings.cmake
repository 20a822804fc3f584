# One warning set for all our own targets.
function(rougeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
  # GCC's flow analysis reports false "maybe uninitialized" inside the standard library (std::regex,
  # std::function) once sanitizers instrument the code.
  if(ROUGELINE_SANITIZE OR ROUGELINE_TSAN)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(ROUGELINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
