# Install rules and packages: `cmake --install` and CPack. On Windows a ZIP;
# elsewhere a portable tarball and a Debian package, made of three install
# components:
#   common    README, licence and shell completions
#   portable  the static velmora and the plain man page
#   debian    the dynamically linked velmora, the compressed man page, the
#             copyright file and the changelog
# `cmake --install` and the tarball hold common and portable, the .deb common
# and debian.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The velmora developers")
set(CPACK_PACKAGE_CONTACT "The velmora developers <velmora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)

# Reproducible packages: the same source gives the same bytes in any folder,
# at any time. Every time stamp is SOURCE_DATE_EPOCH when it is set when
# cpack runs, and otherwise the date of the release, that of the newest
# entry ("## VERSION - YYYY-MM-DD") of CHANGELOG.md, at midnight UTC.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
file(STRINGS CHANGELOG.md _velmora_release REGEX "^## [^ ]+ - [0-9]+-[0-9]+-[0-9]+$" LIMIT_COUNT 1)
if(NOT _velmora_release MATCHES "([0-9]+)-0*([0-9]+)-0*([0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## VERSION - YYYY-MM-DD\"")
endif()
# Days since 1970-01-01 of a date in the proleptic Gregorian calendar, with
# the year counted from March so that the leap day comes last.
set(_y ${CMAKE_MATCH_1})
set(_m ${CMAKE_MATCH_2})
set(_d ${CMAKE_MATCH_3})
if(_m LESS_EQUAL 2)
  math(EXPR _y "${_y} - 1")
  math(EXPR _m "${_m} + 9")
else()
  math(EXPR _m "${_m} - 3")
endif()
math(EXPR _days "${_y} * 365 + ${_y} / 4 - ${_y} / 100 + ${_y} / 400 + (153 * ${_m} + 2) / 5 + ${_d} - 1 - 719468")
math(EXPR CPACK_VELMORA_RELEASE_EPOCH "${_days} * 86400")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-options.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack-post-build.cmake")
set(CPACK_VELMORA_NORMALIZE_ARCHIVE "${PROJECT_SOURCE_DIR}/packaging/normalize-archive.py")
# Folders the install makes are rwxr-xr-x whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The ZIP holds its files side by side; there is no bin/ or share/ on
  # Windows for them to go to. A file for the ZIP is one more install() here.
  install(TARGETS velmora RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  # The web page beside the program, for a computer that runs no downloaded
  # .exe. Emscripten builds it, not MinGW-w64: `cmake --preset web` first.
  set(VELMORA_WEB_PAGE "${PROJECT_SOURCE_DIR}/build-web/velmora.html" CACHE FILEPATH
      "The web page for the ZIP (cmake --preset web && cmake --build build-web writes it)")
  install(CODE "
    if(NOT EXISTS \"${VELMORA_WEB_PAGE}\")
      message(FATAL_ERROR \"${VELMORA_WEB_PAGE} is missing: build the page first with \"
                          \"cmake --preset web && cmake --build build-web\")
    endif()
  ")
  install(FILES ${VELMORA_WEB_PAGE} DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "velmora-${PROJECT_VERSION}-windows-x86_64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
endif()

# --- common ------------------------------------------------------------------
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT common)
install(FILES completions/velmora.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME velmora COMPONENT common)
install(FILES completions/velmora.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
        COMPONENT common)
# zsh looks in vendor-completions for the distribution's own packages and in
# site-functions under /usr/local. The prefix is only known at install time
# (CPack installs under /usr whatever the build was configured with), so the
# folder is chosen then. VELMORA_ZSH_COMPLETION_DIR overrides the choice.
set(VELMORA_ZSH_COMPLETION_DIR "" CACHE STRING
    "Folder for the zsh completion, relative to the prefix (empty: chosen at install time)")
set(_velmora_zsh_source "${PROJECT_SOURCE_DIR}/completions/_velmora")
install(CODE "
  set(_velmora_zsh_dir \"${VELMORA_ZSH_COMPLETION_DIR}\")
  if(NOT _velmora_zsh_dir)
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" AND EXISTS /etc/debian_version)
      set(_velmora_zsh_dir share/zsh/vendor-completions)
    else()
      set(_velmora_zsh_dir share/zsh/site-functions)
    endif()
  endif()
  file(INSTALL \"${_velmora_zsh_source}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${_velmora_zsh_dir}\")
" COMPONENT common)

# --- portable ----------------------------------------------------------------
install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT portable)
install(FILES man/velmora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT portable)

# --- debian ------------------------------------------------------------------
# Left out of a plain `cmake --install`; only the .deb asks for it.
set(_velmora_deb "${CMAKE_CURRENT_BINARY_DIR}/deb")
# The copyright file in Debian's machine-readable format, its licence
# paragraph made from LICENSE so that the two never disagree.
file(READ LICENSE _velmora_licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*)$" _ "${_velmora_licence}")
set(velmora_copyright "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" velmora_licence_text)
string(REPLACE "\n\n" "\n.\n" velmora_licence_text "${velmora_licence_text}")
string(REPLACE "\n" "\n " velmora_licence_text " ${velmora_licence_text}")
configure_file(packaging/deb/copyright.in "${_velmora_deb}/copyright" @ONLY)
# Debian compresses documentation with gzip -9n (no name or time stamp, so the
# same input always gives the same bytes).
add_custom_command(OUTPUT "${_velmora_deb}/changelog.gz" "${_velmora_deb}/velmora.1.gz"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${_velmora_deb}/changelog
          -DPACKAGE=velmora -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${CPACK_PACKAGE_CONTACT}
          -P ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
  COMMAND gzip -9nf "${_velmora_deb}/changelog"
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/velmora.1 ${_velmora_deb}/velmora.1
  COMMAND gzip -9nf "${_velmora_deb}/velmora.1"
  DEPENDS CHANGELOG.md man/velmora.1 cmake/debian-changelog.cmake
  VERBATIM)
add_custom_target(velmora_deb_files ALL DEPENDS "${_velmora_deb}/changelog.gz" "${_velmora_deb}/velmora.1.gz")
install(TARGETS velmora_dynamic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES "${_velmora_deb}/velmora.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES "${_velmora_deb}/copyright" "${_velmora_deb}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)

# --- packages ----------------------------------------------------------------
set(CPACK_GENERATOR TGZ DEB)
# The tarball is what `cmake --install` installs; the .deb is made of the
# components named here.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL common debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

# The tarball unpacks straight into a prefix such as /usr/local or ~/.local.
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" _velmora_platform)
set(CPACK_PACKAGE_FILE_NAME "velmora-${PROJECT_VERSION}-${_velmora_platform}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# dpkg-shlibdeps reads the libraries the program links and writes Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary first and indents this long description itself.
set(CPACK_PACKAGE_DESCRIPTION
    "velmora turns a CHIP-8 program (a ROM image of at most 4096 bytes) into a
link file for the TI-89, TI-92 Plus or Voyage 200 graphing calculator: it
compresses the ROM, stores it in a calculator variable of type ch8 and writes
a .89y, .9xy or .v2y file that link software such as TiLP sends to the
calculator.")

include(CPack)
