# Build helpers shared by every program and test of the suite.

set(VELMORA_ARTWORK_DIR "${PROJECT_SOURCE_DIR}/artwork" CACHE PATH "Folder of the committed pictures and icons")
# Where cmake --install lays the suite folder (the launcher beside its Modules folder): relative to
# the prefix, or absolute (for example /opt/velmora-kestrel).
set(VELMORA_INSTALL_SUITE_DIR "lib/velmora-kestrel" CACHE STRING "Suite folder under the install prefix")

# Debian's hardening (what dpkg-buildflags gives with hardening=+all) for every target of the suite:
# stack protector, format checks, control-flow protection, PIE (Qt's targets bring -fPIC, the
# compiler links PIE by default; -pie says so outright), and a read-only relocation table resolved
# at start (-z relro -z now). The fortified C library functions (_FORTIFY_SOURCE) need optimisation
# and stay out of the sanitized and fuzz builds, whose own interceptors check the same calls.
set(VELMORA_HARDENING_COMPILE_OPTIONS -fstack-protector-strong -Wformat -Werror=format-security -fcf-protection)
set(VELMORA_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)
if(NOT VELMORA_SANITIZE AND NOT VELMORA_FUZZ)
  list(APPEND VELMORA_HARDENING_COMPILE_OPTIONS
       "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# Standard, warnings, hardening and the optional sanitizers for one target.
function(velmora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra ${VELMORA_HARDENING_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${VELMORA_HARDENING_LINK_OPTIONS})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -pie)
  endif()
  if(VELMORA_SANITIZE OR VELMORA_FUZZ)
    # Any report stops the program (no recovery from undefined behaviour), with whole stacks.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer -g)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VELMORA_FUZZ)
    # Coverage for the fuzzing engine in the libraries; only the fuzz targets link the engine.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A static library of the suite: velmora_add_library(<target> SOURCES ... LIBS ...)
function(velmora_add_library target)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  velmora_target_defaults(${target})
endfunction()

# One program of the suite.
#   velmora_add_program(<target> NAME <file name> [MODULE] [ICON <icon name>]
#                       SOURCES ... LIBS ... [DEFINITIONS ...])
# MODULE programs land in the suite's Modules folder as "<NAME>.exe" (the catalogue and the launch
# rule know modules by that suffix); the launcher lands in the suite folder itself. The icon
# artwork/icons/<icon name>.ico is stored in the executable's ".velmora.icon" section, where the
# launcher reads it back.
function(velmora_add_program target)
  cmake_parse_arguments(P "MODULE" "NAME;ICON" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${target} ${P_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/HardeningNote.cpp")
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  target_compile_definitions(${target} PRIVATE ${P_DEFINITIONS})
  velmora_target_defaults(${target})
  if(P_MODULE)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${P_NAME}" SUFFIX ".exe"
                          RUNTIME_OUTPUT_DIRECTORY "${VELMORA_MODULES_DIR}")
    install(TARGETS ${target} RUNTIME DESTINATION "${VELMORA_INSTALL_SUITE_DIR}/Modules")
  else()
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${P_NAME}"
                          RUNTIME_OUTPUT_DIRECTORY "${VELMORA_SUITE_DIR}")
    install(TARGETS ${target} RUNTIME DESTINATION "${VELMORA_INSTALL_SUITE_DIR}")
  endif()
  # The compilers' version notes (.comment) do not ship: a program carries only what it runs on.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" --remove-section .comment "$<TARGET_FILE:${target}>"
    VERBATIM)
  if(P_ICON)
    set(icon "${VELMORA_ARTWORK_DIR}/icons/${P_ICON}.ico")
    if(NOT EXISTS "${icon}")
      message(FATAL_ERROR "No icon ${icon} for ${P_NAME}")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${icon}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_OBJCOPY}" --add-section ".velmora.icon=${icon}"
              --set-section-flags ".velmora.icon=noload,readonly" "$<TARGET_FILE:${target}>"
      VERBATIM)
  endif()
endfunction()

# The private print server of tests/cups (cupsd) lives in a plain, short folder of its own: cupsd
# takes no blank or accent in a file device's address, and a socket's path is limited to 107 bytes,
# so the checkout's folder cannot hold it. Other tests have no print server (ScratchEnvironment).
string(MD5 velmora_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${velmora_build_hash}" 0 12 velmora_build_hash)
set(VELMORA_PRINT_SERVER_DIR "/tmp/velmora-cups-${velmora_build_hash}")

# One test program (GoogleTest). Its main() comes from velmora_testsupport: it fixes the French
# locale, points HOME, XDG_* and TMPDIR at a scratch folder and creates the QApplication.
function(velmora_add_test target)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} velmora_testmain GTest::gtest)
  target_compile_options(${target} PRIVATE -include "${PROJECT_SOURCE_DIR}/common/testsupport/QtTestPrinters.h")
  velmora_target_defaults(${target})
  # PROPERTIES of the caller come first: the environment's list is taken apart on its way to each
  # test (ENVIRONMENT keeps its first variable), which shifts whatever follows it.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${T_PROPERTIES}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_SUITE_DIR=${VELMORA_SUITE_DIR}"
               TIMEOUT 300)
endfunction()

# The tests of a program's windows that check every caption whole (gtest filter), run again on screens
# of 1.5 and 2 device pixels per logical pixel.
function(velmora_add_scaled_window_tests target filter)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  foreach(scale 1.5 2)
    add_test(NAME "${target}.at_screen_scale_${scale}" COMMAND ${target} "--gtest_filter=${filter}")
    set_tests_properties("${target}.at_screen_scale_${scale}" PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};VELMORA_SUITE_DIR=${VELMORA_SUITE_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()
