# Under an emulator (Wine) each start of a test program costs about a second, and listing the tests
# of every program at test time costs as much again. So in a cross build each GoogleTest program runs
# as one CTest test, named after its target; the properties are applied to it unchanged.
function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXTRA_ARGS;PROPERTIES")
    add_test(NAME ${target} COMMAND ${target} ${arg_EXTRA_ARGS})
    if(arg_PROPERTIES)
        set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()
