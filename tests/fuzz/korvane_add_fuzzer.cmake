# korvane_add_fuzzer(NAME SOURCES... [LIBRARIES lib...] [SECONDS n])
# Builds a libFuzzer target and registers a CTest run of it (label "fuzz") that fuzzes for a short
# fixed time from a fixed seed. Crash inputs land in the build folder as NAME-crash-*.
function(korvane_add_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 FUZZER "" "SECONDS" "LIBRARIES")
    if(NOT FUZZER_SECONDS)
        set(FUZZER_SECONDS ${KORVANE_FUZZ_SECONDS})
    endif()
    add_executable(${name} ${FUZZER_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${FUZZER_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
    add_test(NAME fuzz.${name}
        COMMAND ${name} -seed=1 -max_total_time=${FUZZER_SECONDS} -print_final_stats=1
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()
