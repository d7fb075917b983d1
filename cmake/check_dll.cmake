# A test: the DLL exports exactly the names of its .def file, and needs nothing but Windows and libusb.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports TOLOWER)
list(FILTER imports EXCLUDE REGEX ": (kernel32|msvcrt|ntdll|shell32|user32|version|winmm|libusb-1\\.0)\\.dll$")
if(imports)
    message(FATAL_ERROR "${DLL} needs more than Windows and libusb: ${imports}")
endif()

string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [A-Za-z_][^\n]*" exports "${headers}")
list(TRANSFORM exports REPLACE "^[^]]*] " "")
list(SORT exports)
list(SORT NAMES)
if(NOT exports STREQUAL NAMES)
    message(FATAL_ERROR "${DLL} exports ${exports} in place of ${NAMES}")
endif()
