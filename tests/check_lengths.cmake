# Fails naming each source of the engine and the interface (.cpp and .h under
# stability/ and app/) longer than 750 lines: a file grown past that is cut
# where its sections part, not left to grow. app/content/ is left out: its
# files are tables of the program's wording and data, not code.
#
# It also prints, without failing, every function of 120 lines or more (the
# definitions universal-ctags finds with their end lines, a lambda counted
# with the function it stands in), outside the content tables: a report of
# where a function wants cutting at its seams, not a cap.
# Run as: cmake -P check_lengths.cmake <source root>
set(root ${CMAKE_ARGV3})
set(limit 750)

file(GLOB_RECURSE sources RELATIVE ${root} ${root}/stability/*.h ${root}/stability/*.cpp
    ${root}/app/*.h ${root}/app/*.cpp)
set(long "")
foreach(file ${sources})
    if(file MATCHES "^app/content/")
        continue()
    endif()
    # Lines as `wc -l` counts them: the line breaks.
    file(READ ${root}/${file} text)
    string(REGEX MATCHALL "\n" breaks "${text}")
    list(LENGTH breaks count)
    if(count GREATER limit)
        list(APPEND long "${file}: ${count} lines")
    endif()
endforeach()

find_program(ctags NAMES ctags-universal universal-ctags ctags)
if(ctags)
    execute_process(COMMAND ${ctags} -x "--_xformat=%{line} %{end} %{scope} %N %F" --kinds-C++=f
                            --languages=C++ -R stability app tools main.cpp
        WORKING_DIRECTORY ${root} OUTPUT_VARIABLE tags ERROR_QUIET RESULT_VARIABLE status)
    set(report "")
    if(status EQUAL 0)
        string(REPLACE "\n" ";" tags "${tags}")
        foreach(tag ${tags})
            if(NOT tag MATCHES "^([0-9]+) ([0-9]+) ([^ ]*) ?([^ ]+) ([^ ]+)$")
                continue()
            endif()
            set(first "${CMAKE_MATCH_1}")
            set(scope "${CMAKE_MATCH_3}")
            set(name "${CMAKE_MATCH_4}")
            set(where "${CMAKE_MATCH_5}")
            math(EXPR lines "${CMAKE_MATCH_2} - ${first} + 1")
            if(lines LESS 120 OR where MATCHES "^app/content/")
                continue()
            endif()
            string(REGEX REPLACE "^.*::" "" scope "${scope}")
            if(scope AND NOT scope MATCHES "^__anon")
                set(name "${scope}::${name}")
            endif()
            # Longest first: the count padded for sorting.
            string(LENGTH "${lines}" digits)
            math(EXPR pad "6 - ${digits}")
            string(REPEAT "0" ${pad} zeros)
            list(APPEND report "${zeros}${lines} ${name} (${where}:${first})")
        endforeach()
        list(SORT report ORDER DESCENDING)
        list(TRANSFORM report REPLACE "^0+" "")
        list(LENGTH report functions)
        string(REPLACE ";" "\n  " text "${report}")
        message(STATUS "Functions of 120 lines or more: ${functions}\n  ${text}")
    endif()
else()
    message(STATUS "universal-ctags not found: no report of long functions")
endif()

if(long)
    string(REPLACE ";" "\n  " text "${long}")
    message(FATAL_ERROR "Sources over ${limit} lines, to be cut where their sections part:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources: none over ${limit} lines")
