# The Debian package: `cpack -G DEB` in the build folder writes
# fdpreserve_<version>_<arch>.deb with everything `cmake --install` installs,
# under /usr. Name and version come from project(), so they are set once.
# lintian, Debian's checker, finds no error and no warning in it.

# Debian wants the copyright and the changelog of a package in
# share/doc/<package>/. cmake --install puts them there too, so that the
# package holds exactly what cmake --install installs.
set(FDP_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${FDP_DEBIAN_DIR}/changelog)

# The copyright file is LICENSE in Debian's machine-readable format: its
# "Copyright (c)" line gives the Copyright field, and its text from
# "Permission" on the body of the License paragraph, each line indented by a
# space and an empty line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE fdp_license)
if(NOT fdp_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission [^\n].*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: expected a line 'Copyright (c) YEAR HOLDER', an empty line "
                      "and the text from 'Permission' on")
endif()
set(FDP_COPYRIGHT "${CMAKE_MATCH_1}")
set(fdp_license "${CMAKE_MATCH_2}")
while(fdp_license MATCHES "\n\n")
  string(REPLACE "\n\n" "\n.\n" fdp_license "${fdp_license}")
endwhile()
string(REPLACE "\n" "\n " fdp_license "${fdp_license}")
set(FDP_LICENSE_TEXT " ${fdp_license}")
configure_file(${FDP_DEBIAN_DIR}/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)

# The changelog's latest entry names the version the package gets: a new
# version needs a new entry.
file(READ ${FDP_DEBIAN_DIR}/changelog fdp_latest)
string(REGEX MATCH "^[^\n]*" fdp_latest "${fdp_latest}")
if(NOT fdp_latest MATCHES "^${PROJECT_NAME} \\(([^)]*)\\) "
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog: the latest entry must be for ${PROJECT_NAME} "
                      "${PROJECT_VERSION}, not: ${fdp_latest}")
endif()
fdp_gzip(${PROJECT_BINARY_DIR}/doc/changelog.gz ${FDP_DEBIAN_DIR}/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)

install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(FDP_PACKAGE_MAINTAINER "fdpreserve developers <fdpreserve@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${FDP_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# dpkg shows the long description as written: lines of at most 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Given a decomposition of a relation schema into components and a set of\n"
  "functional dependencies, fdpreserve decides whether the dependencies that\n"
  "hold within the single components together still imply every given one.\n"
  "It reads the decomposition and the dependencies from a text file and\n"
  "writes their echo and the verdict to another. fdexplain tells which\n"
  "dependencies are lost and how the others were derived.")
# Binaries stripped, directories 0755 whatever the umask, as Debian expects.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the binary links and writes the
# Depends line with their versions. Without it, the libraries a C++ program
# built by g++ always needs, unversioned.
find_program(FDP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FDP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

include(CPack)
