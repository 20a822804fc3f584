# One warning set for all our own targets.
function(rougeline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
  if(ROUGELINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
