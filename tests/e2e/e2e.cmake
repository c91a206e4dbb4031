# Registers every tests/e2e/test_*.py as one CTest test that runs the real binary.
find_package(Python3 QUIET COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  message(WARNING "Python 3 not found: the end-to-end tests are not registered")
  return()
endif()

set(VELMORA_E2E_EMULATOR "" CACHE STRING "Command put before the binary in end-to-end tests")
if(NOT VELMORA_E2E_EMULATOR AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " VELMORA_E2E_EMULATOR)
endif()
set(VELMORA_TIFILES_READER "" CACHE FILEPATH "A libtifiles reader built natively (cross builds)")
if(TARGET velmora_tifiles_reader)
  set(tifiles_reader $<TARGET_FILE:velmora_tifiles_reader>)
else()
  set(tifiles_reader "${VELMORA_TIFILES_READER}")
endif()

# The fault-injection shim and the dynamic binary it can reach (Linux only).
set(fault_environment "")
if(TARGET velmora_fault_shim AND TARGET velmora_dynamic)
  set(fault_environment ";VELMORA_FAULT_SHIM=$<TARGET_FILE:velmora_fault_shim>;VELMORA_DYNAMIC_BIN=$<TARGET_FILE:velmora_dynamic>")
endif()

file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(test_file IN LISTS e2e_tests)
  get_filename_component(module ${test_file} NAME_WE)
  add_test(NAME e2e.${module}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v ${module}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(e2e.${module} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "VELMORA_BIN=$<TARGET_FILE:velmora>;VELMORA_EMULATOR=${VELMORA_E2E_EMULATOR};VELMORA_TIFILES_READER=${tifiles_reader};VELMORA_ROMS_DIR=${velmora_roms_dir};PYTHONDONTWRITEBYTECODE=1${fault_environment}")
endforeach()
