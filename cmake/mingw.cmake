# Cross-compiles for Windows with MinGW-w64. KESTRA_PROCESSOR is i686 or x86_64.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRA_PROCESSOR)
set(triplet ${KESTRA_PROCESSOR}-w64-mingw32)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KESTRA_PROCESSOR})
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/run-windows)

# Where the scripts put the cross-built libraries.
if(DEFINED ENV{KESTRA_CACHE})
    set(KESTRA_CROSS_PREFIX $ENV{KESTRA_CACHE}/${triplet})
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KESTRA_CROSS_PREFIX $ENV{XDG_CACHE_HOME}/kestra/${triplet})
else()
    set(KESTRA_CROSS_PREFIX $ENV{HOME}/.cache/kestra/${triplet})
endif()
