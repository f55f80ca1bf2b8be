# The Debian package: `cpack -G DEB` in the build folder writes
# fdpreserve_<version>_<arch>.deb with everything `cmake --install` installs,
# under /usr. Name and version come from project(), so they are set once.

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
