# Writes velmora.html: the page template with its style and its scripts (its
# languages and their message tables, the ZIP library, the WebAssembly module,
# the page's own) put inline.
# Run as cmake -DVERSION=... -DSOURCE_DIR=... -DFFLATE=... -DFFLATE_LICENSE=...
# -DMODULE=... -DOUTPUT=... -P assemble_page.cmake.
file(READ ${SOURCE_DIR}/velmora.html.in page)
file(READ ${SOURCE_DIR}/velmora.css style)
foreach(part language messages fflate module script)
  if(part STREQUAL language)
    file(READ ${SOURCE_DIR}/language.js text)
  elseif(part STREQUAL messages)
    # Every table in messages/, in the order of their names, so that the
    # page is the same byte for byte on every machine.
    file(GLOB tables LIST_DIRECTORIES false ${SOURCE_DIR}/messages/*.js)
    list(SORT tables)
    set(text "")
    foreach(table ${tables})
      file(READ ${table} table_text)
      string(APPEND text "${table_text}")
    endforeach()
  elseif(part STREQUAL fflate)
    # Its licence asks for its notice in every copy.
    file(READ ${FFLATE_LICENSE} notice)
    file(READ ${FFLATE} text)
    set(text "/* fflate, the ZIP writer of this page:\n\n${notice}*/\n${text}")
  elseif(part STREQUAL module)
    file(READ ${MODULE} text)
  else()
    # The page's own script after the pieces it is made of, each of which
    # defines one name.
    set(text "")
    foreach(piece zip_reader warnings batch velmora)
      file(READ ${SOURCE_DIR}/${piece}.js piece_text)
      string(APPEND text "${piece_text}")
    endforeach()
  endif()
  # Inside a <script> element these would end it early or change how the
  # browser reads the rest.
  string(TOLOWER "${text}" lower)
  foreach(forbidden "</script" "<!--" "<script")
    string(FIND "${lower}" "${forbidden}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "The ${part} script holds \"${forbidden}\" and cannot be put inline")
    endif()
  endforeach()
  set(${part} "${text}")
endforeach()

# The version may stand anywhere in the template. Each other marker stands
# once, in this order, and is replaced by its text.
string(REPLACE "@velmora_VERSION@" "${VERSION}" page "${page}")
foreach(marker style language messages fflate module script)
  set(placeholder "@velmora_${marker}@")
  string(FIND "${page}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "velmora.html.in has no ${placeholder}")
  endif()
  string(LENGTH "${placeholder}" length)
  string(SUBSTRING "${page}" 0 ${at} before)
  math(EXPR after_start "${at} + ${length}")
  string(SUBSTRING "${page}" ${after_start} -1 after)
  set(page "${before}${${marker}}${after}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
