# Fails when a file of the core includes the command line (cli/) or the host
# (os.h, os-*): the core sits below both, and the web page builds it alone.
# Run by the build as cmake -DFILES=a.cc;b.h -DSTAMP=path -P this-file.
set(upward "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](cli/|os\\.h|os-)")
  foreach(line IN LISTS lines)
    string(APPEND upward "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(upward)
  message(FATAL_ERROR "The core includes the command line or the host:${upward}")
endif()
file(TOUCH "${STAMP}")
