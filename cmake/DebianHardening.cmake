# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on: stack
# protector, fortified functions, read-only relocations and immediate binding. The optimisation
# and debug flags it would add are left out; the build type sets those.
option(MORVANE_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT MORVANE_HARDENING OR MORVANE_SANITIZE OR MORVANE_FUZZ OR MORVANE_TSAN OR NOT DPKG_BUILDFLAGS OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "DEB_${kind}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-ffile-prefix-map=")
    if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
    else()
        add_compile_options(${flags})
    endif()
endforeach()
