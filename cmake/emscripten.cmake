# Toolchain of the web page: Debian's emscripten (package emscripten). Its
# JavaScript helpers load Debian's node modules (acorn) from /usr/share/nodejs,
# where a node that is not Debian's own does not look, so the compiler and the
# linker run with NODE_PATH set; the build needs no environment of its own.
set(_velmora_emscripten /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${_velmora_emscripten})
  message(FATAL_ERROR "Debian's emscripten is not installed (scripts/install-deps installs it)")
endif()
include(${_velmora_emscripten})
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
