# cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DLOCALE_DIR=...
#       -DEPOCH=... -DOUTPUT=NAME.1.gz -P MakeManPage.cmake
# The page carries the date of SOURCE_DATE_EPOCH, else of the changelog's
# latest entry, and gzip leaves out name and time: the same sources give the
# same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
set(ENV{LOCPATH} ${LOCALE_DIR})
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
execute_process(COMMAND ${HELP2MAN} --no-info --locale=de_DE.UTF-8 --section=1 --include=${INCLUDE}
                        --output=${page} ${PROGRAM}
                RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "help2man ${PROGRAM}: ${status}")
endif()
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "gzip ${page}: ${status}")
endif()
