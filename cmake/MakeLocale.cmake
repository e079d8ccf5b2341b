# cmake -DLOCALEDEF=... -DLOCALE_DIR=... -P MakeLocale.cmake: de_DE.UTF-8
# into LOCALE_DIR, so that the machine's own locales stay as they are.
file(MAKE_DIRECTORY ${LOCALE_DIR})
execute_process(COMMAND ${LOCALEDEF} -i de_DE -f UTF-8 ${LOCALE_DIR}/de_DE.UTF-8 RESULT_VARIABLE status)
# Status 1: made, with warnings.
if(NOT status EQUAL 0 AND NOT status EQUAL 1)
  message(FATAL_ERROR "localedef de_DE.UTF-8: ${status}")
endif()
