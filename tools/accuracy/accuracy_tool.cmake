# What every accuracy tool's CMakeLists.txt shares: MPFR and GMP found once, as the
# target calvora_mpfr (their include directory and both libraries), and
# calvora_accuracy_tool(), which builds one tool where they are found.
find_path(CALVORA_MPFR_INCLUDE_DIR mpfr.h)
find_library(CALVORA_MPFR_LIBRARY mpfr)
find_library(CALVORA_GMP_LIBRARY gmp)
if(CALVORA_MPFR_INCLUDE_DIR AND CALVORA_MPFR_LIBRARY AND CALVORA_GMP_LIBRARY)
  add_library(calvora_mpfr INTERFACE IMPORTED)
  target_include_directories(calvora_mpfr INTERFACE "${CALVORA_MPFR_INCLUDE_DIR}")
  target_link_libraries(calvora_mpfr INTERFACE "${CALVORA_MPFR_LIBRARY}" "${CALVORA_GMP_LIBRARY}")
endif()

# calvora_accuracy_tool(NAME SOURCES file... [LINK target...] [INCLUDE dir...] [LOADS_LIBRARY])
#   Builds the tool NAME from SOURCES with MPFR and the LINK targets (the library's
#   object libraries it calls directly).  A tool that LOADS_LIBRARY opens libcalvora by
#   name, as a host does: it links the dl library, is built after calvora, and
#   `cmake --build <dir> --target NAME-report` prints its table.  The tool is left out,
#   with a note, where MPFR or a LINK target is missing; it is a tool, not a test.
function(calvora_accuracy_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LOADS_LIBRARY" "" "SOURCES;LINK;INCLUDE")
  if(NOT TARGET calvora_mpfr)
    message(STATUS "${name} not built: MPFR/GMP not found")
    return()
  endif()
  foreach(target IN LISTS arg_LINK)
    if(NOT TARGET ${target})
      message(STATUS "${name} not built: ${target} is not part of this build")
      return()
    endif()
  endforeach()
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDE})
  target_link_libraries(${name} PRIVATE ${arg_LINK} calvora_mpfr)
  if(arg_LOADS_LIBRARY)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
    add_dependencies(${name} calvora)
    add_custom_target(${name}-report
      COMMAND ${name} "$<TARGET_FILE:calvora>"
      DEPENDS ${name} calvora
      USES_TERMINAL)
  endif()
endfunction()
