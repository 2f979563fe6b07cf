# What `cmake --install` puts under the prefix, and the Debian package CPack builds from
# the same rules (`cpack -G DEB` in the build directory):
#   bin/pelix
#   share/kelvo/          the data files, found relative to bin/pelix wherever the prefix is
#   share/locale/         the message catalogues, when the build made any
#   share/man/man1/pelix.1.gz
#   share/doc/pelix/      copyright and changelog
include(GNUInstallDirs)

install(TARGETS pelix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR}
        OPTIONAL FILES_MATCHING PATTERN "*.mo")

# Manual pages and changelogs go compressed, without time stamps in the gzip header so
# that the same sources give the same package.
function(pelix_gzip_file source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(pelix_man_page ${CMAKE_BINARY_DIR}/man/pelix.1.gz)
set(pelix_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc)
pelix_gzip_file(${PROJECT_SOURCE_DIR}/man/pelix.1 ${pelix_man_page})
pelix_gzip_file(${PROJECT_SOURCE_DIR}/doc/changelog ${pelix_changelog})
add_custom_target(pelix_documents ALL DEPENDS ${pelix_man_page} ${pelix_changelog})
install(FILES ${pelix_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${pelix_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. The libraries' package names come from dpkg-shlibdeps (dpkg-dev),
# with the lowest versions the binary needs; gdb is run, not linked, so it is named here.
set(PELIX_PACKAGE_MAINTAINER "PELIX maintainers <maintainers@pelix.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelix)
set(CPACK_PACKAGE_VENDOR "the PELIX authors")
set(CPACK_PACKAGE_CONTACT "${PELIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode source-level debugger for C and C++")
set(CPACK_PACKAGE_DESCRIPTION
    "PELIX shows a C or C++ program's sources in a full-screen text-mode window
system and debugs it through gdb: stepping, breakpoints with conditions and
counts, watches, expression evaluation, the call stack, registers, machine code
and memory. Breakpoints, watches and the program's arguments are kept in a
session file beside the program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gdb")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
