# The hardening Debian builds its packages with, as dpkg-buildflags gives it with every feature on:
# stack protector, fortified functions, read-only relocations bound at start. Only in optimised
# builds (fortified functions need the optimiser) and never with a sanitizer, which watches the
# same calls itself; the build type keeps its own optimisation and debug information.
find_program(ZF_DPKG_BUILDFLAGS dpkg-buildflags)
if(ZF_DPKG_BUILDFLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT ZF_SANITIZE AND NOT ZF_TSAN)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${ZF_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
