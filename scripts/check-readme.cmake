# Checks that the README's play-script section keeps up with the code; CTest runs it as the
# test "structure.readme":
#   cmake -DROOT=<source folder> -P scripts/check-readme.cmake
# 1. Every step the script reader accepts and every probe and dumper the engine and the game
#    register is named in README.md (in backticks), so a new developer step is documented.
# 2. Every probe the README's table of developer steps names is still registered, so a
#    removed or renamed one leaves no stale row behind.
# Prints every name that is missing and fails when there is one.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P scripts/check-readme.cmake")
endif()
file(READ ${ROOT}/README.md readme)

set(registered "")
file(GLOB_RECURSE sources ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
foreach(f ${sources})
  file(READ ${f} text)
  string(REGEX MATCHALL "Register(Arg)?Probe\\(\"[A-Za-z0-9_]+\"|RegisterDumper\\(\"[A-Za-z0-9_]+\"" hits "${text}")
  foreach(h ${hits})
    string(REGEX REPLACE ".*\\(\"([A-Za-z0-9_]+)\"" "\\1" name "${h}")
    list(APPEND registered ${name})
  endforeach()
endforeach()
# The built-in probes and dumper answer by name inside the reader.
list(APPEND registered scene frame selected active exists text frameMultipleOf logErrors rssKB rssGrowth memory)

set(steps "")
file(READ ${ROOT}/src/engine/script/PlayScript.cpp reader)
string(REGEX MATCH "kActions\\[\\] = {[^}]*}" actions "${reader}")
string(REGEX MATCHALL "\"[A-Za-z]+\"" quoted "${actions}")
foreach(q ${quoted})
  string(REPLACE "\"" "" name "${q}")
  list(APPEND steps ${name})
endforeach()
if(NOT steps)
  message(FATAL_ERROR "check-readme: no step list (kActions) found in src/engine/script/PlayScript.cpp")
endif()

set(failed 0)
list(REMOVE_DUPLICATES registered)
foreach(name ${steps} ${registered})
  string(FIND "${readme}" "`${name}`" at)
  if(at EQUAL -1)
    message("README.md does not name the play-script step or probe `${name}`")
    set(failed 1)
  endif()
endforeach()

# The developer steps' table: from its header row to the first line that is not a row.
string(FIND "${readme}" "| probe and argument |" start)
if(start EQUAL -1)
  message("README.md has no table of developer steps (\"| probe and argument |\")")
  set(failed 1)
else()
  string(SUBSTRING "${readme}" ${start} -1 rest)
  string(REGEX MATCH "^(\\|[^\n]*\n)+" table "${rest}")
  string(REGEX MATCHALL "\n\\| [^|]*" cells "${table}")
  foreach(cell ${cells})
    string(REGEX MATCHALL "`[a-z][A-Za-z0-9]*`" names "${cell}")
    foreach(n ${names})
      string(REPLACE "`" "" n "${n}")
      list(FIND registered ${n} found)
      if(found EQUAL -1)
        message("README.md documents the developer step `${n}`, which no probe registers")
        set(failed 1)
      endif()
    endforeach()
  endforeach()
endif()
if(failed)
  message(FATAL_ERROR "README.md and the play-script probes disagree")
endif()
