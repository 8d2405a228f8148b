# Exports.cmake: the export table of a library, read from its public headers.
#
# Every export is declared on one line that begins with the library's API
# macro (CALVORA_API, NORVALE_API).  From those lines come, at configure time:
#   <out>.exports  the names, one a line, in ascending byte order
#   <out>.map      the linker version script that makes exactly them visible
# The configure step re-runs whenever one of the headers changes.

# The lines of one header that declare an export (those beginning with macro).
# Brackets and semicolons have meanings in CMake lists: they are neutralised
# before the text is split into lines, so that no comment can hide a name.
function(read_export_lines out_var macro header)
  file(READ "${header}" text)
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*${macro}[ \t]")
      list(APPEND found "${line}")
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

function(read_export_names out_var macro)
  set(names "")
  foreach(header IN LISTS ARGN)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
    read_export_lines(lines "${macro}" "${header}")
    foreach(line IN LISTS lines)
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

# --- the entry points --------------------------------------------------------
# Every export runs under fpu::Guard (calvora/frame/fpu_control.hpp), put at the
# boundary and nowhere else: the library's own objects are linked with each
# export's definition, and every reference to it among them, renamed to
# <prefix>Name, and the export itself is a generated entry point
#
#     double Add(double x, double y) { return fpu::Call<calvora_raw_Add, entry_units::Add>(x, y); }
#
# so that the host's call is guarded once and the calls of one export by
# another go straight to the renamed function.  entry_units::Name is true for
# an export whose code executes no instruction that MXCSR governs: it gets the
# x87-only check (fpu::GuardX87).  From the same header lines as the export
# table, at configure time:
#   <out>.entry.cpp  the entry points
#   <out>.rename     the renaming, "Name <prefix>Name" a line, for objcopy
# and at build time, from the renamed objects, <out>.units.hpp with
# entry_units (link_behind_entry_points).
function(write_entry_points out_base macro prefix umbrella)
  set(decls "")
  set(defs "")
  set(rename "")
  foreach(header IN LISTS ARGN)
    read_export_lines(lines "${macro}" "${header}")
    foreach(line IN LISTS lines)
      # The pointer markers (CALVORA_OUT(room), CALVORA_INOUT(room), CALVORA_PAIRED)
      # are empty macros for the header readers: the entry points do without them.
      string(REGEX REPLACE "CALVORA_(IN)?OUT\\([^()]*(\\([^()]*\\)[^()]*)*\\)[ \t]*" "" line "${line}")
      string(REGEX REPLACE "CALVORA_PAIRED[ \t]+" "" line "${line}")
      if(NOT line MATCHES "^[ \t]*${macro}[ \t]+([^(]*[ \t*])([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(([^)]*)\\)")
        message(FATAL_ERROR "${header}: cannot read an export's signature from: ${line}")
      endif()
      string(STRIP "${CMAKE_MATCH_1}" ret)
      set(name "${CMAKE_MATCH_2}")
      string(STRIP "${CMAKE_MATCH_3}" params)
      set(args "")
      if(NOT params STREQUAL "" AND NOT params STREQUAL "void")
        string(REPLACE "," ";" plist "${params}")
        foreach(p IN LISTS plist)
          string(STRIP "${p}" p)
          if(NOT p MATCHES "[ \t*]([A-Za-z_][A-Za-z0-9_]*)$")
            message(FATAL_ERROR "${header}: ${name}: unnamed parameter '${p}'")
          endif()
          list(APPEND args "${CMAKE_MATCH_1}")
        endforeach()
      endif()
      if(params STREQUAL "")
        set(params "void")
      endif()
      list(JOIN args ", " call)
      set(raw "${prefix}${name}")
      string(APPEND decls "RAW ${ret} ${raw}(${params}) noexcept;\n")
      string(APPEND defs "${ret} ${name}(${params}) { return fpu::Call<${raw}, entry_units::${name}>(${call}); }\n")
      string(APPEND rename "${name} ${raw}\n")
    endforeach()
  endforeach()
  set(cpp "// Generated by cmake/Exports.cmake from the export lines of the public headers.\n")
  get_filename_component(units "${out_base}.units.hpp" NAME)
  string(APPEND cpp "#include \"${umbrella}\"\n#include \"frame/fpu_control.hpp\"\n#include \"${units}\"\n\n")
  # The raw functions never throw (a C interface): declared so, the entry points
  # need no unwinding and bring no C++ runtime into a library that had none.
  string(APPEND cpp "#if defined(_WIN32)\n#define RAW\n#else\n#define RAW __attribute__((visibility(\"hidden\")))\n#endif\n\n")
  string(APPEND cpp "extern \"C\" {\n${decls}\n${defs}}\n")
  file(WRITE "${out_base}.entry.cpp.tmp" "${cpp}")
  file(COPY_FILE "${out_base}.entry.cpp.tmp" "${out_base}.entry.cpp" ONLY_IF_DIFFERENT)
  file(WRITE "${out_base}.rename.tmp" "${rename}")
  file(COPY_FILE "${out_base}.rename.tmp" "${out_base}.rename" ONLY_IF_DIFFERENT)
endfunction()

# Link the shared library `target` from the generated entry points and the
# objects of `objects_target` (a static library of the library's own objects),
# renamed as <base>.rename says (to <prefix>Name).  `include_dirs` must hold the public headers
# and the folder of frame/fpu_control.hpp; `building` is the definition that
# makes the API macro export.
function(link_behind_entry_points target objects_target base prefix building)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to link ${target} behind its entry points")
  endif()
  set(raw "${CMAKE_CURRENT_BINARY_DIR}/${objects_target}-renamed${CMAKE_STATIC_LIBRARY_SUFFIX}")
  add_custom_command(OUTPUT "${raw}"
    COMMAND "${CMAKE_OBJCOPY}" "--redefine-syms=${base}.rename" "$<TARGET_FILE:${objects_target}>" "${raw}"
    DEPENDS ${objects_target} "${base}.rename"
    COMMENT "Renaming the exports inside ${target}"
    VERBATIM)
  add_custom_target(${target}_renamed DEPENDS "${raw}")
  add_dependencies(${target} ${target}_renamed)
  # Which exports need only the x87 check: read from the renamed objects with
  # objdump, listed in <base>.x87-only, and given the x87-only check where
  # CALVORA_X87_ONLY_ENTRIES is on.  Where the objects cannot be read (no objdump
  # or Python for the target, or a processor other than x86-64) every export
  # keeps the full check.
  find_package(Python3 COMPONENTS Interpreter)
  if(CMAKE_OBJDUMP AND Python3_Interpreter_FOUND AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(analyser "${PROJECT_SOURCE_DIR}/tools/exports/fpu_units.py")
    set(full "")
    if(NOT CALVORA_X87_ONLY_ENTRIES)
      set(full --full-guard)
    endif()
    add_custom_command(OUTPUT "${base}.units.hpp" "${base}.x87-only"
      COMMAND Python3::Interpreter "${analyser}" --objdump "${CMAKE_OBJDUMP}" --prefix "${prefix}"
              --exports "${base}.exports" --header "${base}.units.hpp" --list "${base}.x87-only" ${full} "${raw}"
      DEPENDS "${raw}" "${analyser}" "${base}.exports"
      COMMENT "Finding the exports of ${target} that run on the x87 unit alone"
      VERBATIM)
  else()
    message(STATUS "${target}: every export keeps the full floating-point check (its objects are not analysed)")
    file(STRINGS "${base}.exports" names)
    set(text "// Generated by cmake/Exports.cmake: no export is known to run on the x87 unit alone.\n#pragma once\n\nnamespace entry_units {\n")
    foreach(n IN LISTS names)
      string(APPEND text "inline constexpr bool ${n} = false;\n")
    endforeach()
    string(APPEND text "}  // namespace entry_units\n")
    file(WRITE "${base}.units.hpp.tmp" "${text}")
    file(COPY_FILE "${base}.units.hpp.tmp" "${base}.units.hpp" ONLY_IF_DIFFERENT)
  endif()
  target_sources(${target} PRIVATE "${base}.entry.cpp" "${base}.units.hpp")
  target_compile_definitions(${target} PRIVATE ${building})
  get_filename_component(base_dir "${base}" DIRECTORY)
  target_include_directories(${target} PRIVATE ${ARGN} "${base_dir}")
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" "${raw}" "LINKER:--no-whole-archive")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${raw}")
endfunction()
