set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Libraries, programs and the simulated scanner land side by side, as they do in an installation.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wno-missing-field-initializers;-Werror>")
# With clang, what each lock guards and who must hold it (platform/thread_safety.h), and the order of two locks that
# one class holds, which only the beta checks. The third-party headers are system headers, in which clang reports
# nothing.
add_compile_options("$<$<CXX_COMPILER_ID:Clang>:-Wthread-safety;-Wthread-safety-beta>")

if(WIN32)
    # SSE, because x87 precision changes results: 20 * 2.55 would truncate to 50.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse>")
    add_compile_definitions(WIN32_LEAN_AND_MEAN)
    # This library's std::semaphore loses wake-ups on Windows, and std::stop_callback waits on one: a worker that is
    # stopped just as it wakes would hang. With the header's include guard set, stop tokens do without it.
    add_compile_definitions(_GLIBCXX_SEMAPHORE)
    # A driver that misses a runtime DLL just vanishes from the application's list.
    add_link_options(-static -Wl,--gc-sections,--no-insert-timestamp)
else()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
    set(CMAKE_INSTALL_RPATH $ORIGIN)
    # Each library has its own globals and really unloads, as a DLL does.
    add_compile_options(-fno-semantic-interposition $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endif()

if(KESTRA_SANITIZERS)
    add_compile_options(-fsanitize=${KESTRA_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${KESTRA_SANITIZERS})
endif()
