# Fails when an #include crosses folders against the order the dependencies
# run in. Run as: cmake -P check_layers.cmake <source root>
#
# Engine: core (with its figures/ and given/), then tables/, then the ship
# model (ship/), then problems/ (a unit may
# include the unit it builds on); the engine's public header and the registry
# (its entry and fixed unit table; the core holds the table of solvers) sit
# above them all. Interface: edition/ (the edition probes
# and wording), then kit and content (which never include each other), then
# working/, then drawings/, script/ and questions/, then
# books/, browsers/ and animations/, then window/, then checks/, then the
# start-up files in app/ itself and main.cpp. The engine never includes the
# interface, and the interface includes only the engine's public headers
# (below): never a unit's header nor any other part of the engine's inside.
# The build runs this check (cmake/SourceChecks.cmake), so a wrong-way include
# fails the build.
set(root ${CMAKE_ARGV3})

# The engine's headers the interface may include (the list the build's
# include seam is made from).
include(${root}/stability/public_headers.cmake)
set(public_engine_headers "")
foreach(header ${STABILITY_PUBLIC_HEADERS})
    list(APPEND public_engine_headers stability/${header})
endforeach()

# The layer of a file (a path below the root), or -1 when it has none.
function(layer_of path out)
    set(layer -1)
    if(path MATCHES "^stability/(stability\\.h|registry\\.(h|cpp))$")
        set(layer 5)
    elseif(path MATCHES "^stability/problems/")
        set(layer 4)
    elseif(path MATCHES "^stability/ship/")
        set(layer 3)
    elseif(path MATCHES "^stability/tables/")
        set(layer 2)
    elseif(path MATCHES "^stability/([^/]+|(figures|given)/[^/]+)$")
        set(layer 1)
    elseif(path MATCHES "^app/edition/")
        set(layer 9)
    elseif(path MATCHES "^app/(kit|content)/")
        set(layer 10)
    elseif(path MATCHES "^app/working/")
        set(layer 11)
    elseif(path MATCHES "^app/(drawings|script|questions)/")
        set(layer 12)
    elseif(path MATCHES "^app/(books|browsers|animations)/")
        set(layer 13)
    elseif(path MATCHES "^app/window/")
        set(layer 14)
    elseif(path MATCHES "^app/checks/")
        set(layer 15)
    elseif(path MATCHES "^(app/[^/]+|main\\.cpp)$")
        set(layer 16)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The folder that names a file's place among its peers.
function(folder_of path out)
    string(REGEX MATCH "^(stability/problems/[^/]+|app/[^/]+)/" folder "${path}")
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Edges allowed against the order: a solver unit including the unit it builds
# on, and the docking cargo's one call up to solve().
set(allowed
    "stability/problems/docking_survey/docking_cargo.cpp -> stability/registry.h"
    "stability/problems/docking_survey/ -> stability/problems/trim_lcb/"
    "stability/problems/loll_transverse/ -> stability/problems/list_fsm/"
    "stability/problems/special/ -> stability/problems/gz_curves/")

file(GLOB_RECURSE sources RELATIVE ${root} ${root}/stability/*.h ${root}/stability/*.cpp
    ${root}/app/*.h ${root}/app/*.cpp)
list(APPEND sources main.cpp)
set(faults "")
foreach(file ${sources})
    layer_of(${file} from_layer)
    folder_of(${file} from_folder)
    # Every form: quoted or in angle brackets, named from the root
    # ("app/...", "stability/...") or relative to the including file ("x.h",
    # "../window/window.h"), which the compiler finds beside it whatever the
    # include path says.
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    get_filename_component(here ${file} DIRECTORY)
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*" "\\1;\\2" parts "${line}")
        list(GET parts 0 form)
        list(GET parts 1 target)
        if(form STREQUAL "\"" AND NOT target MATCHES "^(app|stability)/"
           AND EXISTS ${root}/${here}/${target})
            get_filename_component(resolved ${root}/${here}/${target} ABSOLUTE)
            file(RELATIVE_PATH target ${root} ${resolved})
        endif()
        if(NOT target MATCHES "^(app|stability)/" AND NOT target STREQUAL "main.cpp")
            continue()
        endif()
        layer_of(${target} to_layer)
        folder_of(${target} to_folder)
        set(bad FALSE)
        list(FIND public_engine_headers "${target}" public)
        if(from_layer GREATER_EQUAL 9 AND target MATCHES "^stability/" AND public EQUAL -1)
            list(APPEND faults "${file} includes ${target}, not one of the engine's public headers")
            continue()
        endif()
        list(FIND public_engine_headers "${file}" from_public)
        if(NOT from_public EQUAL -1 AND target MATCHES "^stability/" AND public EQUAL -1)
            list(APPEND faults "${file} is a public header and includes ${target}, which is not one")
            continue()
        endif()
        if(from_layer LESS 10 AND to_layer GREATER_EQUAL 10)
            set(bad TRUE)
        elseif(to_layer GREATER from_layer)
            set(bad TRUE)
        elseif(to_layer EQUAL from_layer AND NOT from_folder STREQUAL to_folder
               AND NOT from_folder STREQUAL "" AND NOT to_folder STREQUAL "")
            set(bad TRUE)
        endif()
        if(bad)
            list(FIND allowed "${file} -> ${target}" exact)
            list(FIND allowed "${from_folder} -> ${to_folder}" by_folder)
            if(exact EQUAL -1 AND by_folder EQUAL -1)
                list(APPEND faults "${file} includes ${target}")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    string(REPLACE ";" "\n  " text "${faults}")
    message(FATAL_ERROR "Includes against the order of the folders:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources: every include runs the right way")
