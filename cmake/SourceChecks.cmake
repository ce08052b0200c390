# The include order checked by the build itself: tests/check_layers.cmake runs
# whenever a source of the engine or the interface changes, and every library
# of both waits for it, so a wrong-way include (a folder including one above
# it, the interface including an engine header that is not public) fails the
# build before anything compiles. The ctest test IncludesFollowTheLayers runs
# the same script.
file(GLOB_RECURSE corvalen_layered_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/stability/*.h ${PROJECT_SOURCE_DIR}/stability/*.cpp
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp)
set(corvalen_layers_stamp ${PROJECT_BINARY_DIR}/includes_follow_the_layers.stamp)
add_custom_command(OUTPUT ${corvalen_layers_stamp}
    COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/tests/check_layers.cmake ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${corvalen_layers_stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/check_layers.cmake ${PROJECT_SOURCE_DIR}/stability/public_headers.cmake
            ${PROJECT_SOURCE_DIR}/main.cpp ${corvalen_layered_sources}
    COMMENT "Checking that the includes follow the layers"
    VERBATIM)
add_custom_target(includes_follow_the_layers ALL DEPENDS ${corvalen_layers_stamp})

# Makes `target` (a library of the engine or the interface) wait for the
# include check.
function(corvalen_after_include_check target)
    add_dependencies(${target} includes_follow_the_layers)
endfunction()
