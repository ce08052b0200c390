# Common warning flags for every target of the project, chosen by compiler.
# GCC's -Wshadow=local (a local hiding a local or a parameter) has no like in
# Clang, whose -Wshadow also counts a local hiding a member or a global.
function(corvalen_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(CORVALEN_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wshadow)
    endif()
    if(CORVALEN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Every ctest test carries one label, so a lane runs apart from the others:
#   engine     the engine's tests and the source checks (no Qt)
#   interface  the interface's tests that never start the web engine
#   web        anything that starts the web engine
#   data       the generators' --check modes: the committed data is current
# `ctest -L engine` runs the engine alone.
set(CORVALEN_TEST_LABELS engine interface web data)

function(corvalen_check_label label)
    if(NOT label IN_LIST CORVALEN_TEST_LABELS)
        message(FATAL_ERROR "unknown test label '${label}'; one of: ${CORVALEN_TEST_LABELS}")
    endif()
endfunction()

# One GoogleTest executable per test source, registered with ctest. The
# executable is named after the source's folder below tests/ and its own name
# (tests/stability/tables/test_csv.cpp builds stability_tables_test_csv), so
# mirrored folders never repeat a name.
# corvalen_add_test(<source> LIBS <libs...> [LABEL <label>] [TIMEOUT <seconds>] [ENVIRONMENT <one NAME=value>])
# The label defaults to the source's top folder: engine below tests/stability,
# interface below tests/app.
# gtest_discover_tests keeps only the first of several variables, so a test
# gets one (offscreen Qt by default); a test needing more sets them itself.
function(corvalen_add_test source)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;ENVIRONMENT" "LIBS" ${ARGN})
    # A test that runs the built program (by its path in the build folder)
    # is built after it, so that building the test alone leaves it runnable.
    file(STRINGS ${source} runs_program REGEX "CORVALEN_BINARY_DIR.*corvalen\"")
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(ARG_ENVIRONMENT)
        set(environment "${ARG_ENVIRONMENT}")
    endif()
    set(timeout "")
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${source})
    if(ARG_LABEL)
        set(label ${ARG_LABEL})
    elseif(relative MATCHES "^stability/")
        set(label engine)
    elseif(relative MATCHES "^app/")
        set(label interface)
    else()
        message(FATAL_ERROR "${source}: no label for a test outside tests/stability and tests/app")
    endif()
    corvalen_check_label(${label})
    string(REGEX REPLACE "\\.cpp$" "" name ${relative})
    string(REPLACE "/" "_" name ${name})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} corvalen_test_support GTest::gtest_main GTest::gmock)
    if(runs_program AND TARGET corvalen)
        add_dependencies(${name} corvalen)
    endif()
    corvalen_warnings(${name})
    # The tests are the largest part of the build, and their own code is
    # checks, not the program: it is built to build quickly, unoptimised with
    # line tables (a test source takes 16 s at -O1, 10 s at -O0; the time a
    # test runs is spent in the engine and the interface it links). Those are
    # built as the build type asks; under the sanitizers they are what the
    # sanitizers watch.
    if(CORVALEN_SANITIZE)
        target_compile_options(${name} PRIVATE -fno-sanitize=all)
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-O0;-g1>")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}" LABELS ${label} ${timeout})
endfunction()

# A test that runs a command, for the checks that are not GoogleTest suites.
# corvalen_add_command_test(<name> LABEL <label> [TIMEOUT <seconds>] COMMAND <command> [<args>...])
function(corvalen_add_command_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "COMMAND" ${ARGN})
    if(NOT ARG_LABEL OR NOT ARG_COMMAND)
        message(FATAL_ERROR "corvalen_add_command_test(${name}) needs a LABEL and a COMMAND")
    endif()
    corvalen_check_label(${ARG_LABEL})
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()

# One static library per interface folder, named corvalen_<folder>, made of
# the .cpp and .h files directly in the calling folder. It links the folders
# below it that it uses: PUBLIC those its headers include, PRIVATE those only
# its sources do. The library is also linked whole (its moc and resource
# objects with it) into a program of its own, corvalen_<folder>_links, with
# only the folders it declares, so a call into a folder it does not declare
# fails to link in the file that makes it, whatever the programs that link
# the interface happen to pull in.
# corvalen_app_folder(<folder> [PUBLIC <folders...>] [PRIVATE <folders...>])
function(corvalen_app_folder folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(target corvalen_${folder})
    add_library(${target} STATIC ${sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_link_libraries(${target} PUBLIC corvalen_app_base)
    foreach(below ${ARG_PUBLIC})
        if(TARGET corvalen_${below})
            target_link_libraries(${target} PUBLIC corvalen_${below})
        endif()
    endforeach()
    foreach(below ${ARG_PRIVATE})
        if(TARGET corvalen_${below})
            target_link_libraries(${target} PRIVATE corvalen_${below})
        endif()
    endforeach()
    corvalen_warnings(${target})
    corvalen_after_include_check(${target})
    add_executable(${target}_links ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp $<TARGET_OBJECTS:${target}>)
    target_link_libraries(${target}_links PRIVATE ${target})
endfunction()
