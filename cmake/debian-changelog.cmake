# Turns CHANGELOG.md into a changelog in Debian's format, for the package's
# /usr/share/doc/velmora/changelog.gz. Run as
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=velmora
#         -DVERSION=1.0.0 -DMAINTAINER="Name <address>" -P debian-changelog.cmake
# VERSION is the version being packaged: the newest entry must be for it.
# CHANGELOG.md keeps to a fixed shape: a heading "## VERSION - YYYY-MM-DD" per
# version, then items starting "- " whose further lines are indented by two
# spaces; any other line under a heading is an item of its own.
cmake_minimum_required(VERSION 3.25)

# Debian's trailer line: the maintainer and the date in RFC 5322 form.
function(trailer date out)
  execute_process(COMMAND date -u -R -d "${date}" OUTPUT_VARIABLE stamp
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "\n -- ${MAINTAINER}  ${stamp}\n" PARENT_SCOPE)
endfunction()

file(STRINGS "${INPUT}" lines)
set(text "")
set(pending_trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) - ([0-9]+-[0-9]+-[0-9]+)$")
    string(APPEND text "${pending_trailer}")
    if(text)
      string(APPEND text "\n")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
      message(FATAL_ERROR "${INPUT}: the newest entry is for ${CMAKE_MATCH_1}, not ${VERSION}")
    endif()
    string(APPEND text "${PACKAGE} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    trailer("${CMAKE_MATCH_2}" pending_trailer)
  elseif(NOT pending_trailer OR line STREQUAL "")
    # Before the first version, or between items.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND text "  * ${line}\n")
  endif()
endforeach()
if(NOT pending_trailer)
  message(FATAL_ERROR "${INPUT} has no heading \"## VERSION - YYYY-MM-DD\"")
endif()
file(WRITE "${OUTPUT}" "${text}${pending_trailer}")
