# The rooms' one-way arrows, checked over the include graph.
#
# Run as `cmake -DSOURCE_DIR=<src folder> -P include_graph.cmake`. Every
# quoted #include of a file below SOURCE_DIR names the room of the file it
# includes; the room of the including file must be allowed to see it, or the
# check lists the include and fails. Libraries of the outside world are held
# to their rooms the same way: the curses library to the terminal, the audio
# library to the sound device, emscripten to the browser.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "include_graph.cmake needs -DSOURCE_DIR=<the src folder>")
endif()

# The rooms each room may include besides itself, lowest room first. The
# platform's implementations (terminal, sound, browser) are seen only by the
# program's entry point, which may include anything.
set(allowed_platform "")
set(allowed_platform/sound platform)
set(allowed_platform/terminal platform platform/sound)
set(allowed_platform/browser platform platform/sound)
set(allowed_toolkit platform)
set(allowed_effects toolkit platform)
set(allowed_engvalues effects toolkit platform)
set(allowed_help effects toolkit platform)
set(allowed_circuits help engvalues effects toolkit platform)
set(allowed_complex help engvalues effects toolkit platform)
set(allowed_shell circuits complex help engvalues effects toolkit platform)
set(allowed_analysis "")
set(allowed_chart analysis platform)
# The command line in three sub-rooms: the front end (options, usage, the
# output sink) under the other two; the engineering commands on analysis
# and chart; the --screen bridge, the only one that sees the screens' rooms.
set(allowed_cli/front analysis platform)
set(allowed_cli/engineering cli/front chart analysis platform)
set(allowed_cli/screen cli/front chart analysis circuits complex help engvalues effects toolkit platform)
set(allowed_web chart analysis platform)

# System headers that only one room may include, as regular expressions.
set(private_headers "n?curses|term\\.h" "SDL" "emscripten")
set(private_rooms platform/terminal platform/sound platform/browser)

# The room of a path relative to SOURCE_DIR: its folder, the platform's
# implementation folders and the command line's folders counted as rooms of
# their own; "main" for a file directly in SOURCE_DIR.
function(room_of path out)
  if(path MATCHES "^platform/(terminal|sound|browser)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^cli/(front|engineering|screen)/")
    set(${out} "cli/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "main" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp
     ${SOURCE_DIR}/*.inc)
list(SORT sources)
set(violations "")
set(checked 0)
foreach(source IN LISTS sources)
  room_of(${source} room)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    math(EXPR checked "${checked} + 1")
    if(line MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      foreach(pattern owner IN ZIP_LISTS private_headers private_rooms)
        if(header MATCHES "^(${pattern})" AND NOT room STREQUAL owner AND NOT room STREQUAL "main")
          list(APPEND violations "${source}: <${header}> belongs to ${owner} alone")
        endif()
      endforeach()
      continue()
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    # An include names a path from SOURCE_DIR, or one beside the file.
    get_filename_component(folder ${source} DIRECTORY)
    if(folder AND EXISTS ${SOURCE_DIR}/${folder}/${target} AND NOT EXISTS ${SOURCE_DIR}/${target})
      set(target ${folder}/${target})
    endif()
    room_of(${target} target_room)
    if(target_room STREQUAL room OR room STREQUAL "main")
      continue()
    endif()
    if(target_room STREQUAL "main")
      list(APPEND violations "${source}: includes \"${target}\", which only the entry point may")
    elseif(NOT DEFINED allowed_${room})
      list(APPEND violations "${source}: room ${room} has no place in the arrows")
    elseif(NOT target_room IN_LIST allowed_${room})
      list(APPEND violations "${source}: ${room} includes ${target_room} (\"${target}\")")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "include graph: no includes found below ${SOURCE_DIR}")
endif()
if(violations)
  list(REMOVE_DUPLICATES violations)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "include graph: arrows pointing the wrong way:\n  ${listed}")
endif()
message(STATUS "include graph: ${checked} includes follow the arrows")
