# Installs the build BUILD_DIR into the fresh prefix PREFIX with
# `cmake --install`, then checks that bin/premiers and the man page are there
# and that the installed binary prints its name and VERSION. The prefix is
# removed again when every check has passed.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${status}")
endif()

include(GNUInstallDirs)
set(binary ${PREFIX}/${CMAKE_INSTALL_BINDIR}/premiers)
set(page ${PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/premiers.1.gz)
foreach(file ${binary} ${page})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed binary runs, in a directory of its own so that a list file
# it might create would be seen.
set(work ${PREFIX}/work)
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${binary} --version WORKING_DIRECTORY ${work}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "premiers ${VERSION}\n")
  message(FATAL_ERROR "${binary} --version: status ${status}, output '${out}'")
endif()
file(GLOB left ${work}/*)
if(left)
  message(FATAL_ERROR "--version left files behind: ${left}")
endif()

# The installed page is SOURCE_PAGE, compressed.
execute_process(COMMAND gzip -dc ${page} RESULT_VARIABLE status OUTPUT_VARIABLE installed)
file(READ ${SOURCE_PAGE} source)
if(NOT status EQUAL 0 OR NOT installed STREQUAL source)
  message(FATAL_ERROR "${page} is not ${SOURCE_PAGE} compressed")
endif()
file(REMOVE_RECURSE ${PREFIX})
