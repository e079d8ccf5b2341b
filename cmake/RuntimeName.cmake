# The run-time name (SONAME) of a library the code loads itself with dlopen
# instead of linking it, handed to the target as a definition.
function(vivure_runtime_name target definition library)
  execute_process(COMMAND objdump -p ${library} OUTPUT_VARIABLE headers ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n ]+)" soname "${headers}")
  if(CMAKE_MATCH_1)
    target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
  endif()
endfunction()
