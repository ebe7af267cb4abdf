# Fails when a program imports a DLL that Windows does not ship itself: the
# zip holds the program and its textures, nothing else to install.
#   cmake -DOBJDUMP=... -DPROGRAM=quorvax.exe -DALLOWED="kernel32.dll;..." -P system_imports.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM} imports no DLL at all: the import table was not read")
endif()
foreach(import ${imports})
  string(REGEX REPLACE "^DLL Name: *" "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST ALLOWED)
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which Windows does not ship")
  endif()
endforeach()
