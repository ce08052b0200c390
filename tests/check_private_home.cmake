# Runs a test executable with HOME on an empty folder and the per-user
# folders unset, so that anything it wrote to the user's own folders would
# land there, and fails if the executable fails or anything appears.
#
#   cmake -DPROGRAM=<test executable> -DSCRATCH=<folder> -P check_private_home.cmake
if(NOT PROGRAM OR NOT SCRATCH)
    message(FATAL_ERROR "usage: cmake -DPROGRAM=<executable> -DSCRATCH=<folder> -P check_private_home.cmake")
endif()
string(RANDOM LENGTH 10 tag)
set(home "${SCRATCH}/home-${tag}")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "HOME=${home}" --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME
            --unset=XDG_CACHE_HOME --unset=APPDATA --unset=LOCALAPPDATA QT_QPA_PLATFORM=offscreen
            "${PROGRAM}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
file(REMOVE_RECURSE "${home}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${result}):\n${output}")
endif()
if(left)
    string(REPLACE ";" "\n  " left "${left}")
    message(FATAL_ERROR "the tests wrote into the user's home folder:\n  ${left}")
endif()
message(STATUS "nothing was written into the home folder")
