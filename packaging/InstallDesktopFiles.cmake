# Runs at install time (cmake --install, cpack), once the prefix is known: links the suite's
# commands in <prefix>/bin to their programs in the suite folder, and writes the desktop entries,
# whose TryExec and Exec lines name those commands. Expects VELMORA_INSTALL_SUITE_DIR,
# VELMORA_COMMANDS ("command=path in the suite folder" items), VELMORA_DESKTOP_TEMPLATES and
# VELMORA_DESKTOP_OUTPUT to be set.
#
# The commands are symbolic links, not scripts: the program started is the program itself, with its
# arguments untouched, and it still finds its suite folder, since /proc/self/exe names the link's
# target. Installed under a prefix whose bin folder is on every PATH (/usr, /usr/local), an entry
# names its command alone; under any other prefix it names the command's whole path, quoted only
# when the path holds a character that the desktop entry format reserves.

set(suite "${VELMORA_INSTALL_SUITE_DIR}")
if(NOT IS_ABSOLUTE "${suite}")
  set(suite "${CMAKE_INSTALL_PREFIX}/${suite}")
endif()
set(bin_dir "${CMAKE_INSTALL_PREFIX}/bin")
set(staged_bin "$ENV{DESTDIR}${bin_dir}")
file(MAKE_DIRECTORY "${staged_bin}")

set(commands "")
foreach(item IN LISTS VELMORA_COMMANDS)
  string(FIND "${item}" "=" at)
  string(SUBSTRING "${item}" 0 ${at} command)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${item}" ${after} -1 program)
  list(APPEND commands "${command}")
  if(IS_ABSOLUTE "${VELMORA_INSTALL_SUITE_DIR}")
    set(target "${suite}/${program}")
  else()
    file(RELATIVE_PATH target "${bin_dir}" "${suite}/${program}")
  endif()
  message(STATUS "Installing: ${staged_bin}/${command} -> ${target}")
  file(REMOVE "${staged_bin}/${command}")
  file(CREATE_LINK "${target}" "${staged_bin}/${command}" SYMBOLIC)
endforeach()

# What an entry's TryExec and Exec say for a command.
function(velmora_entry_command command out_try out_exec)
  if(bin_dir STREQUAL "/usr/bin" OR bin_dir STREQUAL "/usr/local/bin")
    set(${out_try} "${command}" PARENT_SCOPE)
    set(${out_exec} "${command}" PARENT_SCOPE)
    return()
  endif()
  set(path "${bin_dir}/${command}")
  # TryExec is a plain string: only the backslash is escaped.
  string(REPLACE "\\" "\\\\" try "${path}")
  set(exec "${path}")
  if(path MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
    # Inside a quoted argument \ " ` $ take a backslash, which the string escape doubles.
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\\\"" exec "${exec}")
    string(REPLACE "`" "\\\\`" exec "${exec}")
    string(REPLACE "$" "\\\\$" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  set(${out_try} "${try}" PARENT_SCOPE)
  set(${out_exec} "${exec}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${VELMORA_DESKTOP_OUTPUT}")
file(MAKE_DIRECTORY "${VELMORA_DESKTOP_OUTPUT}")
file(GLOB templates "${VELMORA_DESKTOP_TEMPLATES}/*.desktop.in")
foreach(template IN LISTS templates)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  file(READ "${template}" text)
  foreach(command IN LISTS commands)
    velmora_entry_command("${command}" try exec)
    string(REPLACE "@TRYEXEC:${command}@" "${try}" text "${text}")
    string(REPLACE "@EXEC:${command}@" "${exec}" text "${text}")
  endforeach()
  if(text MATCHES "@[A-Z]+:[^@]*@")
    message(FATAL_ERROR "${template}: no command for ${CMAKE_MATCH_0}")
  endif()
  file(WRITE "${VELMORA_DESKTOP_OUTPUT}/${name}" "${text}")
endforeach()
