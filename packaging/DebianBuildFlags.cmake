# Debian's compiler and linker flags, from dpkg-buildflags with every hardening feature
# (fortified functions, the strong stack protector, read-only relocations bound at start-up),
# less the optimisation and debugging flags, which stay the build type's. A sanitizer build
# leaves fortification out: the sanitizers check the same calls themselves, and fortified
# calls can slip past their checks.
option(KEST_DEBIAN_FLAGS "Build with the flags of dpkg-buildflags (hardening=+all)" ON)
find_program(KEST_DPKG_BUILDFLAGS dpkg-buildflags)
if(KEST_DEBIAN_FLAGS AND NOT KEST_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (Debian's dpkg-dev): building without hardening")
elseif(KEST_DEBIAN_FLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${KEST_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
    if(KEST_SANITIZE)
      list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
    endif()
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    message(STATUS "dpkg-buildflags ${kind}: ${flags}")
  endforeach()
endif()
