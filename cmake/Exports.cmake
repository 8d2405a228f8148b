# Exports.cmake: the export table of a library, read from its public headers.
#
# Every export is declared on one line that begins with the library's API
# macro (CALVORA_API, NORVALE_API).  From those lines come, at configure time:
#   <out>.exports  the names, one a line, in ascending byte order
#   <out>.map      the linker version script that makes exactly them visible
# The configure step re-runs whenever one of the headers changes.

function(read_export_names out_var macro)
  set(names "")
  foreach(header IN LISTS ARGN)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
    # Brackets and semicolons have meanings in CMake lists: neutralise them
    # before the text is split into lines, so that no comment can hide a name.
    file(READ "${header}" text)
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*${macro}[ \t]")
        continue()
      endif()
      # the identifier right before the first parenthesis
      if(line MATCHES "^[ \t]*${macro}[^(]*[ \t*]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
        list(APPEND names "${CMAKE_MATCH_1}")
      else()
        message(FATAL_ERROR "${header}: cannot read an export name from: ${line}")
      endif()
    endforeach()
  endforeach()
  list(LENGTH names count)
  list(REMOVE_DUPLICATES names)
  list(LENGTH names unique)
  if(NOT count EQUAL unique)
    message(FATAL_ERROR "an export is declared twice in: ${ARGN}")
  endif()
  list(SORT names COMPARE STRING)
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

function(write_export_files out_base)
  set(names ${ARGN})
  list(JOIN names "\n" text)
  if(names)
    string(APPEND text "\n")
  endif()
  file(WRITE "${out_base}.exports.tmp" "${text}")
  file(COPY_FILE "${out_base}.exports.tmp" "${out_base}.exports" ONLY_IF_DIFFERENT)
  set(map "{\n")
  if(names)
    string(APPEND map "  global:\n")
    foreach(n IN LISTS names)
      string(APPEND map "    ${n};\n")
    endforeach()
  endif()
  string(APPEND map "  local:\n    *;\n};\n")
  file(WRITE "${out_base}.map.tmp" "${map}")
  file(COPY_FILE "${out_base}.map.tmp" "${out_base}.map" ONLY_IF_DIFFERENT)
endfunction()

# Link only the version script's names into the dynamic symbol table.
function(apply_version_script target map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:--no-undefined")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
endfunction()

# A module-definition file for the Windows linker: the names with their
# ordinals, numbered from 1 in ascending byte order of the names (capitals,
# then the underscore, then small letters).
function(write_def_file path module)
  set(text "LIBRARY ${module}\nEXPORTS\n")
  set(ordinal 1)
  foreach(n IN LISTS ARGN)
    string(APPEND text "    ${n} @${ordinal}\n")
    math(EXPR ordinal "${ordinal} + 1")
  endforeach()
  file(WRITE "${path}.tmp" "${text}")
  file(COPY_FILE "${path}.tmp" "${path}" ONLY_IF_DIFFERENT)
endfunction()

# Make `target` export exactly the names: a version script on ELF platforms,
# the module-definition file on Windows.
function(export_exactly target base module)
  write_def_file("${base}.def" "${module}" ${ARGN})
  if(WIN32)
    target_sources(${target} PRIVATE "${base}.def")
  else()
    apply_version_script(${target} "${base}.map")
  endif()
endfunction()
