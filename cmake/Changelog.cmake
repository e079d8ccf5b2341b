# The package's changelog: its latest entry names the version being built,
# and its date is the date of every generated file (manual pages) unless
# SOURCE_DATE_EPOCH says otherwise.
set(VIVURE_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VIVURE_CHANGELOG})
file(STRINGS ${VIVURE_CHANGELOG} changelog_heading LIMIT_COUNT 1)
string(REGEX MATCH "^vivure \\(([^)]+)\\)" changelog_heading "${changelog_heading}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog begins with version '${CMAKE_MATCH_1}', the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION}")
endif()
file(STRINGS ${VIVURE_CHANGELOG} changelog_trailer REGEX "^ -- .+>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .+>  " "" changelog_date "${changelog_trailer}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE VIVURE_CHANGELOG_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_status)
if(date_status OR NOT VIVURE_CHANGELOG_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging/changelog: the latest entry's date '${changelog_date}' cannot be read")
endif()
