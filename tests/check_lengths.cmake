# Fails naming each source of the engine and the interface (.cpp and .h under
# stability/ and app/) longer than 750 lines: a file grown past that is cut
# where its sections part, not left to grow. app/content/ is left out: its
# files are tables of the program's wording and data, not code.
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

if(long)
    string(REPLACE ";" "\n  " text "${long}")
    message(FATAL_ERROR "Sources over ${limit} lines, to be cut where their sections part:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources: none over ${limit} lines")
