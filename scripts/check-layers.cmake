# Checks the include structure of the sources; CTest runs it as the test "structure.layers":
#   cmake -DROOT=<source folder> -P scripts/check-layers.cmake
# 1. The engine's folders form a ladder: a folder includes only folders on lower rungs, so
#    no two folders need each other and a facility can be read, built and tested with what
#    sits below it. A need that runs back up a rung means a piece is in the wrong folder.
# 2. Game files include only the engine, the game, the C++ standard library and a few POSIX
#    headers of the system: every third-party library stays behind an engine header.
# 3. The game's folders (src/game) form a ladder of their own, written in the README: a
#    folder includes only its own folder and the rungs below it. A lower folder that must
#    make a higher one act calls a hook (game/core/GameHooks.h) that the higher one sets.
# Prints every offending include and fails when there is one.

# Rungs from the bottom, folders of one rung separated by commas; folders on one rung may
# not include each other.
set(RUNGS
  core
  resources
  prefs,render,audio,net,services
  input,anim,physics
  nav,ui
  tween
  app,script,viewer)
# The game's rungs from the bottom. Folders joined by "+" share a rung and may include each
# other: the actors fight each other (a hero hits monsters, monsters hit heroes and summons,
# projectiles and skill objects hit both); the saves gather every folder's state, the
# screens' among them (their headers stay in player, which the folders below call).
set(GAME_RUNGS
  core
  content
  player
  world
  story
  hero+allies+monsters+projectiles+skills
  screens+saves)
# Includes allowed against the game's ladder, each "file|included file|why". The list only
# shrinks: a new need that runs up the ladder is a hook (game/core/GameHooks.h), or a
# piece in the wrong folder.
# None today.
set(GAME_EXCEPTIONS
)
# Files whose name ends in "Probes" are the play scripts' read-outs and commands, which main
# installs: they may read any folder (nothing in the game includes them).
set(GAME_PROBES_PATTERN "Probes\\.(h|cpp)$")
# POSIX headers of the system's C library (they come with the system, not with a library).
set(GAME_SYSTEM_HEADERS fcntl.h pwd.h signal.h sys/stat.h unistd.h)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source folder>")
endif()

# Sets <prefix><folder> to the rung number of every folder of `rungs` (folders of one rung
# separated by `sep`).
macro(number_rungs prefix sep rungs)
  set(rung 0)
  foreach(r IN LISTS ${rungs})
    string(REPLACE "${sep}" ";" folders "${r}")
    foreach(f IN LISTS folders)
      set(${prefix}${f} ${rung})
    endforeach()
    math(EXPR rung "${rung} + 1")
  endforeach()
endmacro()
number_rungs(RUNG_ "," RUNGS)
number_rungs(GAME_RUNG_ "+" GAME_RUNGS)

set(faults "")
set(allowed_up "")
foreach(e IN LISTS GAME_EXCEPTIONS)
  string(REGEX REPLACE "^([^|]+)\\|([^|]+)\\|.*" "\\1|\\2" key "${e}")
  list(APPEND allowed_up "${key}")
endforeach()

# Returns in `out` the include lines of `file` as "N:target" (N the line number) for the
# given kind: QUOTE for "...", ANGLE for <...>.
function(includes_of file kind out)
  file(STRINGS "${file}" lines)
  set(result "")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(kind STREQUAL "QUOTE" AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND result "${n}:${CMAKE_MATCH_1}")
    elseif(kind STREQUAL "ANGLE" AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND result "${n}:${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE engine_files RELATIVE "${ROOT}" "${ROOT}/src/engine/*.h" "${ROOT}/src/engine/*.cpp")
list(SORT engine_files)
foreach(f IN LISTS engine_files)
  string(REGEX REPLACE "^src/engine/([^/]+)/.*" "\\1" folder "${f}")
  if(NOT DEFINED RUNG_${folder})
    list(APPEND faults "${f}: the folder engine/${folder} has no rung (add it to RUNGS in scripts/check-layers.cmake)")
    continue()
  endif()
  includes_of("${ROOT}/${f}" QUOTE incs)
  foreach(inc IN LISTS incs)
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\1" n "${inc}")
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\2" target "${inc}")
    if(target MATCHES "^game/")
      list(APPEND faults "${f}:${n}: the engine includes the game (${target})")
    elseif(target MATCHES "^engine/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(to STREQUAL folder)
        continue()
      endif()
      if(NOT DEFINED RUNG_${to})
        list(APPEND faults "${f}:${n}: includes ${target} from engine/${to}, which has no rung")
      elseif(NOT RUNG_${to} LESS RUNG_${folder})
        list(APPEND faults "${f}:${n}: engine/${folder} (rung ${RUNG_${folder}}) includes ${target} from engine/${to} (rung ${RUNG_${to}}), which is not below it")
      endif()
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE game_files RELATIVE "${ROOT}" "${ROOT}/src/game/*.h" "${ROOT}/src/game/*.cpp")
list(SORT game_files)
foreach(f IN LISTS game_files)
  includes_of("${ROOT}/${f}" QUOTE incs)
  foreach(inc IN LISTS incs)
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\1" n "${inc}")
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\2" target "${inc}")
    if(NOT target MATCHES "^(engine|game)/")
      list(APPEND faults "${f}:${n}: the game includes \"${target}\", which is neither engine nor game")
    elseif(NOT f MATCHES "${GAME_PROBES_PATTERN}" AND target MATCHES "^game/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^src/game/([^/]+)/.*" "\\1" folder "${f}")
      list(FIND allowed_up "${f}|${target}" allowed)
      if(to STREQUAL folder OR allowed GREATER -1)
        continue()
      endif()
      if(NOT DEFINED GAME_RUNG_${folder})
        list(APPEND faults "${f}: the folder game/${folder} has no rung (add it to GAME_RUNGS in scripts/check-layers.cmake)")
      elseif(NOT DEFINED GAME_RUNG_${to})
        list(APPEND faults "${f}:${n}: includes ${target} from game/${to}, which has no rung")
      elseif(GAME_RUNG_${to} GREATER GAME_RUNG_${folder})
        list(APPEND faults "${f}:${n}: game/${folder} (rung ${GAME_RUNG_${folder}}) includes ${target} from game/${to} (rung ${GAME_RUNG_${to}}), which is above it")
      endif()
    endif()
  endforeach()
  includes_of("${ROOT}/${f}" ANGLE incs)
  foreach(inc IN LISTS incs)
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\1" n "${inc}")
    string(REGEX REPLACE "^([0-9]+):(.*)" "\\2" target "${inc}")
    # The C++ standard library's headers have neither a folder nor an extension.
    if(target MATCHES "^[a-z_0-9]+$")
      continue()
    endif()
    list(FIND GAME_SYSTEM_HEADERS "${target}" k)
    if(k LESS 0)
      list(APPEND faults "${f}:${n}: the game includes the third-party header <${target}> (reach it through an engine header)")
    endif()
  endforeach()
endforeach()

list(LENGTH faults count)
if(count GREATER 0)
  foreach(m IN LISTS faults)
    message("${m}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) break the layers")
endif()
list(LENGTH engine_files ne)
list(LENGTH game_files ng)
message("layers: ${ne} engine and ${ng} game files include only what lies below them")
