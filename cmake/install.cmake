# Install rules and packages: `cmake --install` and CPack (a Debian package on
# Linux, a ZIP archive for the Windows build).
include(GNUInstallDirs)

if(WIN32)
  # A ZIP holds the program and its two documents side by side; there is no
  # bin/ or share/ on Windows for them to go to.
  install(TARGETS velmora RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
else()
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/velmora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES completions/velmora.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME velmora)
  install(FILES completions/velmora.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

  # zsh looks in vendor-completions for the distribution's own packages and in
  # site-functions under /usr/local. The prefix is only known at install time
  # (CPack installs under /usr whatever the build was configured with), so the
  # folder is chosen then. VELMORA_ZSH_COMPLETION_DIR overrides the choice.
  set(VELMORA_ZSH_COMPLETION_DIR "" CACHE STRING
      "Folder for the zsh completion, relative to the prefix (empty: chosen at install time)")
  set(_velmora_zsh_source "${CMAKE_CURRENT_SOURCE_DIR}/completions/_velmora")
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
  ")
endif()

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The velmora developers")
set(CPACK_PACKAGE_CONTACT "The velmora developers <velmora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${CMAKE_CURRENT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "velmora-${PROJECT_VERSION}-windows-x86_64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
  # CPack puts the summary first and indents this long description itself.
  set(CPACK_PACKAGE_DESCRIPTION
      "velmora turns a CHIP-8 program (a ROM image of at most 4096 bytes) into a
link file for the TI-89, TI-92 Plus or Voyage 200 graphing calculator: it
compresses the ROM, stores it in a calculator variable of type ch8 and writes
a .89y, .9xy or .v2y file that link software such as TiLP sends to the
calculator.")
  # A static program needs no shared library; a dynamic one gets its
  # dependencies from dpkg-shlibdeps.
  if(NOT VELMORA_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
