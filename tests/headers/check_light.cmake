# Lists the headers a source file pulls in (the compiler's -M output) and
# fails when one of the forbidden ones (FORBID, a list) is among them.
execute_process(
  COMMAND ${CXX} -std=c++20 -I${SRC} -M ${FILE}
  OUTPUT_VARIABLE deps
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list the headers of ${FILE}")
endif()
foreach(bad IN LISTS FORBID)
  string(FIND "${deps}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${FILE} pulls in ${bad}")
  endif()
endforeach()
