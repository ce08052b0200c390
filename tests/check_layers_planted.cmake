# The include check must fail on each wrong-way include it is shown: a
# scratch root holds, in every interface folder, one file per form of
# include that reaches past the seam (a unit's header in angle brackets,
# the same quoted, and a folder above by a relative path), and the check
# run over it must name every one of them.
# Run as: cmake -DCHECK=<check_layers.cmake> -DSOURCE=<source root> -DSCRATCH=<folder> -P check_layers_planted.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/stability/problems/trim_lcb ${SCRATCH}/stability/tables)
file(COPY ${SOURCE}/stability/public_headers.cmake DESTINATION ${SCRATCH}/stability)
file(WRITE ${SCRATCH}/stability/problems/trim_lcb/trim_lcb.h "#pragma once\n")
file(WRITE ${SCRATCH}/stability/registry.h "#pragma once\n")
file(WRITE ${SCRATCH}/main.cpp "#include \"app/startup.h\"\n")
file(WRITE ${SCRATCH}/app/startup.h "#pragma once\n")

set(folders edition kit content working drawings script questions books browsers animations window checks)
foreach(folder ${folders})
    file(WRITE ${SCRATCH}/app/${folder}/${folder}.h "#pragma once\n")
endforeach()
set(expected "")
foreach(folder ${folders})
    if(folder STREQUAL "checks")
        set(above "../startup.h")
    else()
        set(above "../checks/checks.h")
    endif()
    file(WRITE ${SCRATCH}/app/${folder}/angle.cpp "#include <stability/problems/trim_lcb/trim_lcb.h>\n")
    file(WRITE ${SCRATCH}/app/${folder}/quoted.cpp "#include \"stability/problems/trim_lcb/trim_lcb.h\"\n")
    file(WRITE ${SCRATCH}/app/${folder}/relative.cpp "#include \"${above}\"\n")
    list(APPEND expected app/${folder}/angle.cpp app/${folder}/quoted.cpp app/${folder}/relative.cpp)
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -P ${CHECK} ${SCRATCH}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "The include check passed a root with wrong-way includes:\n${out}${err}")
endif()
set(missed "")
foreach(file ${expected})
    string(FIND "${err}" "${file} includes" at)
    if(at EQUAL -1)
        list(APPEND missed ${file})
    endif()
endforeach()
if(missed)
    string(REPLACE ";" "\n  " text "${missed}")
    message(FATAL_ERROR "The include check did not name:\n  ${text}\nIt said:\n${err}")
endif()
list(LENGTH expected count)
message(STATUS "${count} planted includes, each named by the include check")
