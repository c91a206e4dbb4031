# Writes velmora.html: the page template with its style and its scripts (the
# WebAssembly module, then the page's own, bundled from its modules with the
# ZIP library) put inline.
# Run as cmake -DVERSION=... -DSOURCE_DIR=... -DSCRIPT=... -DFFLATE_LICENSE=...
# -DDATABASE_LICENSE=... -DMODULE=... -DOUTPUT=... -P assemble_page.cmake.
file(READ ${SOURCE_DIR}/velmora.html.in page)
file(READ ${SOURCE_DIR}/velmora.css style)
foreach(part module script)
  if(part STREQUAL module)
    # The CHIP-8 database's licence asks for its notice in every copy too.
    file(READ ${DATABASE_LICENSE} notice)
    file(READ ${MODULE} text)
    set(source "https://github.com/chip-8/chip-8-database")
    set(text "/* The CHIP-8 database (${source}), whose table of programs this module holds:\n\n${notice}*/\n${text}")
  else()
    # fflate's licence asks for its notice in every copy.
    file(READ ${FFLATE_LICENSE} notice)
    file(READ ${SCRIPT} text)
    set(text "/* fflate, the ZIP library in this script:\n\n${notice}*/\n${text}")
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
foreach(marker style module script)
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
