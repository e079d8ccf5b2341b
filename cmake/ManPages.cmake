# Manual pages of both programs, made by help2man from their --help and
# --version output, German headings and all: help2man's German texts need a
# German locale, which is made into the build folder.
find_program(HELP2MAN help2man)
find_program(LOCALEDEF localedef)
set(vivure_locale_source /usr/share/i18n/locales/de_DE)
if(NOT HELP2MAN OR NOT LOCALEDEF OR NOT EXISTS ${vivure_locale_source})
  message(WARNING "help2man, localedef or ${vivure_locale_source} missing (Debian: help2man, locales): "
                  "no manual pages")
  return()
endif()

set(vivure_man_dir ${CMAKE_BINARY_DIR}/man)
set(vivure_man_locale ${vivure_man_dir}/locale)
add_custom_command(OUTPUT ${vivure_man_locale}/de_DE.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -DLOCALEDEF=${LOCALEDEF} -DLOCALE_DIR=${vivure_man_locale}
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeLocale.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/MakeLocale.cmake
  COMMENT "German locale for help2man" VERBATIM)

set(vivure_man_pages)
foreach(program vivure-convert vivure)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${vivure_man_dir}/${program}.1.gz)
  # The page's one-line description and its sections beyond --help.
  set(include_file ${CMAKE_SOURCE_DIR}/packaging/${program}.h2m)
  set(page_arguments -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${program}> -DINCLUDE=${include_file}
                     -DLOCALE_DIR=${vivure_man_locale} -DEPOCH=${VIVURE_CHANGELOG_EPOCH})
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} ${page_arguments} -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/MakeManPage.cmake
    DEPENDS ${program} ${include_file} ${vivure_man_locale}/de_DE.UTF-8/LC_CTYPE
            ${CMAKE_SOURCE_DIR}/cmake/MakeManPage.cmake
    COMMENT "Manual page ${program}(1)" VERBATIM)
  if(program STREQUAL "vivure-convert")
    # For the test that the page is made the same way twice.
    set(VIVURE_MAN_PAGE_COMMAND ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}/cmake/MakeManPage.cmake ${page_arguments})
  endif()
  list(APPEND vivure_man_pages ${page})
endforeach()
add_custom_target(man-pages ALL DEPENDS ${vivure_man_pages})
install(FILES ${vivure_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
