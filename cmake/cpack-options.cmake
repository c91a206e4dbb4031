# Read by cpack before it writes each package (CPACK_PROJECT_CONFIG_FILE):
# every time stamp in the packages is the release date, so that two builds of
# the same source give the same bytes. SOURCE_DATE_EPOCH, when set, is that
# date; otherwise it is the date of the newest entry of CHANGELOG.md, found
# when the build was configured. CPack's own generators read the variable
# from the environment, so it is set there; so does the strip that CPack runs
# on the programs, which dates the header of velmora.exe with it.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VELMORA_RELEASE_EPOCH}")
endif()
