# Common warning flags for every target of the project.
function(corvalen_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local)
    if(CORVALEN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# One GoogleTest executable per test source, registered with ctest. The
# executable is named after the source's folder below tests/ and its own name
# (tests/stability/tables/test_csv.cpp builds stability_tables_test_csv), so
# mirrored folders never repeat a name.
# corvalen_add_test(<source> LIBS <libs...> [TIMEOUT <seconds>] [ENVIRONMENT <one NAME=value>])
# gtest_discover_tests keeps only the first of several variables, so a test
# gets one (offscreen Qt by default); a test needing more sets them itself.
function(corvalen_add_test source)
    cmake_parse_arguments(ARG "" "TIMEOUT;ENVIRONMENT" "LIBS" ${ARGN})
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(ARG_ENVIRONMENT)
        set(environment "${ARG_ENVIRONMENT}")
    endif()
    set(timeout "")
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${source})
    string(REGEX REPLACE "\\.cpp$" "" name ${relative})
    string(REPLACE "/" "_" name ${name})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} corvalen_test_support GTest::gtest_main GTest::gmock)
    corvalen_warnings(${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}" ${timeout})
endfunction()

# Adds the .cpp and .h files directly in <folder> to the interface library.
function(corvalen_app_sources folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(sources)
        target_sources(corvalen_app PRIVATE ${sources})
    endif()
endfunction()
