# Turns the CHIP-8 database's programs.json into known_games_table.cc: one row
# a ROM, sorted by SHA-1, with what a row of the page says of it. Run as
#   cmake -DPROGRAMS=programs.json -DPLATFORMS=platforms.json -DOUTPUT=table.cc
#         -P make_table.cmake
# A script rather than a program, so that the web build (a cross build) runs
# it as the native one does. Every text is kept once in one character pool;
# a row holds offsets into it.
cmake_minimum_required(VERSION 3.25)

file(READ "${PROGRAMS}" programs)
file(READ "${PLATFORMS}" platforms)

# The platforms in platforms.json's order: a row names its platforms by
# their place in it.
string(JSON platform_count LENGTH "${platforms}")
math(EXPR last_platform "${platform_count} - 1")
set(platform_ids "")
foreach(p RANGE ${last_platform})
  string(JSON id GET "${platforms}" ${p} id)
  list(APPEND platform_ids "${id}")
endforeach()

# The quirks in the order of the interpreter's bits (known_games.h).
set(quirk_names shift memoryIncrementByX memoryLeaveIUnchanged wrap jump vblank logic)
# The keys a ROM lists, in the order of a row's keys.
set(key_names up down left right a b player2Up player2Down)

set(pool "")
set(pool_size 0)
# The offset of `text` in the pool, adding it the first time.
function(pooled text out)
  string(MD5 key "${text}")
  if(NOT DEFINED pooled_${key})
    set(literal "${text}")
    string(REPLACE "\\" "\\\\" literal "${literal}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    string(REPLACE "\n" "\\n" literal "${literal}")
    string(LENGTH "${text}" length)
    set(pooled_${key} ${pool_size} PARENT_SCOPE)
    set(pooled_${key} ${pool_size})
    string(APPEND pool "    \"${literal}\\0\"\n")
    set(pool "${pool}" PARENT_SCOPE)
    math(EXPR grown "${pool_size} + ${length} + 1")
    set(pool_size ${grown} PARENT_SCOPE)
  endif()
  set(${out} ${pooled_${key}} PARENT_SCOPE)
endfunction()

# A JSON member, or `fallback` when it is not there.
function(member_or out json fallback)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${ARGN})
  if(missing)
    set(value "${fallback}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The authors, one a line, or `fallback` when the JSON names none.
function(author_lines out json fallback)
  string(JSON count ERROR_VARIABLE missing LENGTH "${json}" authors)
  if(missing)
    set(${out} "${fallback}" PARENT_SCOPE)
    return()
  endif()
  set(lines "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(a RANGE ${last})
      string(JSON author GET "${json}" authors ${a})
      if(a GREATER 0)
        string(APPEND lines "\n")
      endif()
      string(APPEND lines "${author}")
    endforeach()
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(rows "")
string(JSON program_count LENGTH "${programs}")
math(EXPR last_program "${program_count} - 1")
foreach(p RANGE ${last_program})
  string(JSON program GET "${programs}" ${p})
  string(JSON title GET "${program}" title)
  member_or(program_release "${program}" "" release)
  author_lines(program_authors "${program}" "")
  string(JSON roms GET "${program}" roms)
  string(JSON rom_count LENGTH "${roms}")
  math(EXPR last_rom "${rom_count} - 1")
  foreach(r RANGE ${last_rom})
    string(JSON sha1 MEMBER "${roms}" ${r})
    string(JSON rom GET "${roms}" ${sha1})
    member_or(release "${rom}" "${program_release}" release)
    author_lines(authors "${rom}" "${program_authors}")
    string(SUBSTRING "${release}" 0 4 year)

    # The platforms it was written for, then those it runs on with quirks of
    # its own; the first is the one the page runs it as.
    set(ids "")
    string(JSON count LENGTH "${rom}" platforms)
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(k RANGE ${last})
        string(JSON id GET "${rom}" platforms ${k})
        list(APPEND ids "${id}")
      endforeach()
    endif()
    set(quirks_set 0)
    set(quirks_cleared 0)
    string(JSON quirky ERROR_VARIABLE no_quirky GET "${rom}" quirkyPlatforms)
    if(NOT no_quirky)
      string(JSON count LENGTH "${quirky}")
      math(EXPR last "${count} - 1")
      foreach(k RANGE ${last})
        string(JSON id MEMBER "${quirky}" ${k})
        if(NOT id IN_LIST ids)
          list(APPEND ids "${id}")
        endif()
        list(GET ids 0 first)
        if(id STREQUAL first)
          foreach(bit RANGE 6)
            list(GET quirk_names ${bit} quirk)
            string(JSON value ERROR_VARIABLE no_value GET "${quirky}" ${id} ${quirk})
            if(NOT no_value)
              if(value)
                math(EXPR quirks_set "${quirks_set} | (1 << ${bit})")
              else()
                math(EXPR quirks_cleared "${quirks_cleared} | (1 << ${bit})")
              endif()
            endif()
          endforeach()
        endif()
      endforeach()
    endif()
    set(platform_places "")
    foreach(id IN LISTS ids)
      list(FIND platform_ids "${id}" place)
      if(place LESS 0)
        message(FATAL_ERROR "${sha1}: platform ${id} is not in platforms.json")
      endif()
      string(APPEND platform_places "${place},")
    endforeach()
    list(LENGTH ids count)
    if(count GREATER 8)
      message(FATAL_ERROR "${sha1}: more than 8 platforms")
    endif()
    while(count LESS 8)
      string(APPEND platform_places "255,")
      math(EXPR count "${count} + 1")
    endwhile()

    set(keys "")
    foreach(key IN LISTS key_names)
      member_or(value "${rom}" 255 keys ${key})
      string(APPEND keys "${value},")
    endforeach()

    pooled("${title}" title_at)
    pooled("${authors}" authors_at)
    pooled("${year}" year_at)
    set(digest "")
    foreach(at RANGE 0 38 2)
      string(SUBSTRING "${sha1}" ${at} 2 byte)
      string(APPEND digest "0x${byte},")
    endforeach()
    list(APPEND rows
         "${sha1}    {{${digest}}, ${title_at}, ${authors_at}, ${year_at}, {${platform_places}}, {${keys}}, ${quirks_set}, ${quirks_cleared}},\n")
  endforeach()
endforeach()

list(SORT rows)
list(LENGTH rows row_count)
set(body "")
foreach(row IN LISTS rows)
  string(SUBSTRING "${row}" 40 -1 row)
  string(APPEND body "${row}")
endforeach()
set(platform_literals "")
foreach(id IN LISTS platform_ids)
  string(APPEND platform_literals "    \"${id}\",\n")
endforeach()

file(CONFIGURE OUTPUT "${OUTPUT}.new" @ONLY CONTENT
"// Made by src/known_games/make_table.cmake from the CHIP-8 database's
// programs.json and platforms.json: edit those, not this.
#include \"known_games_table.h\"

namespace velmora::known_games {

const char TEXTS[] =
@pool@;
static_assert(sizeof(TEXTS) <= 65536, \"a row's offsets are 16 bits\");

const std::string_view PLATFORM_IDS[] = {
@platform_literals@};
const std::size_t PLATFORM_COUNT = std::size(PLATFORM_IDS);

const KnownRom KNOWN_ROMS[] = {
@body@};
const std::size_t KNOWN_ROM_COUNT = std::size(KNOWN_ROMS);

}  // namespace velmora::known_games
")
# Only a real change touches the output, so that nothing is rebuilt for none.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
