# Run by cpack once a generator has written its packages
# (CPACK_POST_BUILD_SCRIPTS): puts each package into a fixed form
# (packaging/normalize-archive.py: the order of the members, their owners,
# modes and times) and writes SHA256SUMS beside the packages, in the format
# of `sha256sum -c`. The times are SOURCE_DATE_EPOCH, which
# cmake/cpack-options.cmake has set.
find_program(VELMORA_PYTHON NAMES python3 python REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.(tar\\.gz|zip|deb)$")
    execute_process(COMMAND "${VELMORA_PYTHON}" "${CPACK_VELMORA_NORMALIZE_ARCHIVE}" "${package}"
                            "$ENV{SOURCE_DATE_EPOCH}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# SHA256SUMS lists every package in the output folder, whichever generator
# wrote it, so that a run of one generator keeps the lines of the others.
# This generator's own packages are still in CPack's scratch folder, to be
# copied out after this script: their sums are taken there.
set(package_dir "${CPACK_PACKAGE_DIRECTORY}")
file(GLOB packages RELATIVE "${package_dir}"
     "${package_dir}/${CPACK_PACKAGE_NAME}_*.deb"
     "${package_dir}/${CPACK_PACKAGE_NAME}-*.tar.gz"
     "${package_dir}/${CPACK_PACKAGE_NAME}-*.zip")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  list(APPEND packages "${name}")
  set(path_${name} "${package}")
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
set(sums "")
foreach(package IN LISTS packages)
  if(NOT DEFINED path_${package})
    set(path_${package} "${package_dir}/${package}")
  endif()
  file(SHA256 "${path_${package}}" sum)
  string(APPEND sums "${sum}  ${package}\n")
endforeach()
file(WRITE "${package_dir}/SHA256SUMS" "${sums}")
