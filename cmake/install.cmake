# What `cmake --install` puts in place, and the Debian package CPack makes of
# it (make install, make package). The man page is installed compressed, as
# Debian wants it; man reads it the same.
include(GNUInstallDirs)

# Installing and packaging take the program as built: they do not build the
# whole tree first (the tests), so build the premiers and premiers_man_page
# targets before (the Makefile's install and package do).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PREMIERS_MAN_PAGE ${PROJECT_BINARY_DIR}/premiers.1.gz)
add_custom_command(
  OUTPUT ${PREMIERS_MAN_PAGE}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/doc/premiers.1 > ${PREMIERS_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/premiers.1
  COMMENT "Compressing the man page")
add_custom_target(premiers_man_page ALL DEPENDS ${PREMIERS_MAN_PAGE})

install(TARGETS premiers RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PREMIERS_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# make package: a .deb in build/, installed under /usr. dpkg-shlibdeps
# (dpkg-dev) finds the libraries the binary links and names their packages
# as its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME premiers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive console program for prime numbers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "premiers maintainers <maintainers@users.noreply.c-seed-a3b8affa.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "premiers factorises integers of any size, lists the primes with their ranks,
counts or shows the primes between two bounds and finds the splits of a
number's digits into primes, through numbered menus in French. Every prime it
computes is kept in a plain text list in the current directory (liste1.txt,
with its header NN1.txt) for all later runs; it holds no table of primes in
memory and suits computers with little memory.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The factorisation libraries are loaded by soname (dlopen), which the
# dependencies read off the binary cannot see: the packages that hold them
# are named here.
set(PREMIERS_LOADED_PACKAGES "")
foreach(soname IN ITEMS ${FLINT_SONAME} ${PARI_SONAME})
  find_library(loaded_library NAMES ${soname} NO_CACHE)
  if(loaded_library)
    execute_process(COMMAND dpkg -S ${loaded_library} OUTPUT_VARIABLE owner ERROR_QUIET
                    RESULT_VARIABLE status)
    if(status EQUAL 0 AND owner MATCHES "^([^:]+):")
      list(APPEND PREMIERS_LOADED_PACKAGES ${CMAKE_MATCH_1})
    endif()
  endif()
  unset(loaded_library)
endforeach()
list(JOIN PREMIERS_LOADED_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
