# Runs at install time (cmake --install, cpack), once the prefix is known: writes the desktop
# entries with the suite folder's path in their Exec lines, and links the command velmora-kestrel
# to the launcher. Expects VELMORA_INSTALL_SUITE_DIR, VELMORA_DESKTOP_TEMPLATES and
# VELMORA_DESKTOP_OUTPUT to be set.

set(suite "${VELMORA_INSTALL_SUITE_DIR}")
if(NOT IS_ABSOLUTE "${suite}")
  set(suite "${CMAKE_INSTALL_PREFIX}/${suite}")
endif()

# Inside a quoted argument of an Exec line, \ " ` $ take a backslash, which the desktop file's own
# string escape doubles; a % is written twice.
set(quoted "${suite}")
string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")

file(REMOVE_RECURSE "${VELMORA_DESKTOP_OUTPUT}")
file(MAKE_DIRECTORY "${VELMORA_DESKTOP_OUTPUT}")
file(GLOB templates "${VELMORA_DESKTOP_TEMPLATES}/*.desktop.in")
foreach(template IN LISTS templates)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  file(READ "${template}" text)
  string(REPLACE "@SUITE_DIR@" "${quoted}" text "${text}")
  file(WRITE "${VELMORA_DESKTOP_OUTPUT}/${name}" "${text}")
endforeach()

set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${suite}/Velmora Kestrel")
if(IS_ABSOLUTE "${VELMORA_INSTALL_SUITE_DIR}")
  set(target "${suite}/Velmora Kestrel")
endif()
file(MAKE_DIRECTORY "${bin}")
message(STATUS "Installing: ${bin}/velmora-kestrel -> ${target}")
file(CREATE_LINK "${target}" "${bin}/velmora-kestrel" SYMBOLIC)
