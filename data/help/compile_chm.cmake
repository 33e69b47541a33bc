# Compiles one help project with chmcmd:
#   cmake -DCHMCMD=... -DSOURCE_DIR=... -DWORK_DIR=... -DPROJECT=x.hhp
#         -DCOMPILED=X.chm -DOUTPUT=<program folder>/X.chm -P compile_chm.cmake
#
# chmcmd (3.2) needs some care:
# - It resolves "#include" lines of [MAP] and [ALIAS] from the working folder,
#   not from the project's folder, and skips a missing include silently; so it
#   runs inside the work folder, next to the included header.
# - Links to missing pages or images are only warnings and leave the exit
#   status at 0, while a page missing from [FILES] ends it with a run-time
#   error. Any "Error", "Warning" or exception in its output fails the build.
# - It writes the compiled file into the working folder.
# - It stores each context number's topic as the absolute path the page had
#   when compiled (the work folder followed by the page name), not as the
#   page's path inside the file. Readers resolve a topic by the page name at
#   the end of that path; the pages therefore stay at the top of the project
#   with names of their own.

cmake_minimum_required(VERSION 3.25)

foreach(var CHMCMD SOURCE_DIR WORK_DIR PROJECT COMPILED OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compile_chm.cmake: ${var} is not set")
  endif()
endforeach()

# A failed compile must not leave an older help file behind.
file(REMOVE ${OUTPUT})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB sources ${SOURCE_DIR}/*)
file(COPY ${sources} DESTINATION ${WORK_DIR})

execute_process(
  COMMAND ${CHMCMD} ${PROJECT}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(log "${out}\n${err}")
set(failed FALSE)
if(NOT status EQUAL 0)
  set(failed TRUE)
endif()
if(log MATCHES "(^|\n)(Error|Warning)" OR log MATCHES "[Ee]xception|corrupt")
  set(failed TRUE)
endif()
if(NOT EXISTS ${WORK_DIR}/${COMPILED})
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "chmcmd failed on ${SOURCE_DIR}/${PROJECT} (exit status ${status}):\n${log}")
endif()

file(COPY_FILE ${WORK_DIR}/${COMPILED} ${OUTPUT})
