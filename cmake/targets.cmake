# The kinds of target that this project builds.

# Everything that is installed.
add_custom_target(product)

# kestra_add_module(<target> FILE <file name> EXPORTS <.def file> SOURCES ... [LINK ...] [SHIPPED])
# A library that is loaded at run time. It has the same file name and exactly the same exports on every system.
# A resource script among the sources is written with platform/resource_script.h.
function(kestra_add_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg SHIPPED "FILE;EXPORTS" "SOURCES;LINK")
    add_library(${target} MODULE ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${arg_FILE} SUFFIX "")
    target_link_libraries(${target} PRIVATE ${arg_LINK} platform platform_entry)

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_EXPORTS})
    file(STRINGS ${arg_EXPORTS} names REGEX "^ +[A-Za-z]")
    list(TRANSFORM names REPLACE "^ +([A-Za-z0-9_]+).*" "\\1")

    if(WIN32)
        target_sources(${target} PRIVATE ${arg_EXPORTS})
        target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
    else()
        set(resources ${arg_SOURCES})
        list(FILTER resources INCLUDE REGEX "\\.rc$")
        if(resources)
            set_source_files_properties(${resources} PROPERTIES LANGUAGE CXX)
            list(APPEND names kestraResourceString)
        endif()
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
        file(CONFIGURE OUTPUT ${script} CONTENT "{ global: @names@; local: *; };\n")
        target_link_options(${target} PRIVATE -Wl,--version-script=${script})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    endif()

    if(arg_SHIPPED)
        add_dependencies(product ${target})
        install(TARGETS ${target} LIBRARY DESTINATION .)
        if(WIN32)
            add_test(NAME ${target}.ExportsAndImports COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
                     -DDLL=$<TARGET_FILE:${target}> "-DNAMES=${names}" -P ${PROJECT_SOURCE_DIR}/cmake/check_dll.cmake)
        endif()
    endif()
endfunction()

# kestra_add_test(<target> SOURCES ... [LINK ...] [LOADS <module target> ...])
# A GoogleTest program. CTest runs each of its tests in a process of its own.
function(kestra_add_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK;LOADS")
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LINK} test_support GTest::gmock_main)
    if(arg_LOADS)
        add_dependencies(${target} ${arg_LOADS})
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${target}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 240 NO_PRETTY_VALUES)
endfunction()

# kestra_add_fuzzer(<target> SOURCES ... [LINK ...] MAX_LEN <bytes> [RUNS <count>] [DICTIONARY <file>]
#                   [SEEDS <folder>...] [LONG_RUN_SEEDS <folder>...])
# A libFuzzer program, given inputs of up to MAX_LEN bytes. A relative folder lies beside the sources. scripts/fuzz
# runs it for as long as one likes. CTest runs it briefly with a fixed seed, and so that this stays short, on inputs
# of up to 4 KB, libFuzzer's default, and without the LONG_RUN_SEEDS.
function(kestra_add_fuzzer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAX_LEN;RUNS;DICTIONARY" "SOURCES;LINK;SEEDS;LONG_RUN_SEEDS")
    if(NOT arg_MAX_LEN)
        message(FATAL_ERROR "The fuzzer ${target} needs a MAX_LEN that suits what it reads.")
    endif()
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LINK})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)

    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${target})
    file(MAKE_DIRECTORY ${corpus})
    list(TRANSFORM arg_SEEDS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    set(dictionary "")
    if(arg_DICTIONARY)
        set(dictionary -dict=${CMAKE_CURRENT_SOURCE_DIR}/${arg_DICTIONARY})
    endif()

    set(options ${corpus} ${arg_SEEDS} ${arg_LONG_RUN_SEEDS} ${dictionary} -max_len=${arg_MAX_LEN})
    list(JOIN options "\n" lines)
    file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${target}.options "${lines}\n")
    if(NOT arg_RUNS)
        set(arg_RUNS 20000)
    endif()
    add_test(NAME ${target}
             COMMAND ${target} -seed=1 -runs=${arg_RUNS} ${corpus} ${arg_SEEDS} ${dictionary} -max_len=4096)
endfunction()

# kestra_add_benchmark(<target> SOURCES ... [LINK ...] [LOADS <module target> ...])
# A Google Benchmark program. CTest only shows that it still runs; scripts/bench measures.
function(kestra_add_benchmark target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK;LOADS")
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LINK} test_support benchmark benchmark_main)
    if(arg_LOADS)
        add_dependencies(${target} ${arg_LOADS})
    endif()
    add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0)
endfunction()
