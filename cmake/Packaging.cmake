# cpack -G DEB: the converter and, when built, the viewer with its desktop
# files, their manual pages, the changelog and the copyright file.
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)

set(CPACK_PACKAGE_NAME "vivure")
set(vivure_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
find_program(GZIP gzip REQUIRED)
set(vivure_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${vivure_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${VIVURE_CHANGELOG} ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${VIVURE_CHANGELOG} VERBATIM)
add_custom_target(changelog ALL DEPENDS ${vivure_changelog_gz})
install(FILES ${vivure_changelog_gz} ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${vivure_doc_dir})

set(CPACK_PACKAGE_VENDOR "VIVure")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ergebnisdateien von Rettungssport-Wettkämpfen anzeigen und umwandeln")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "LX Dateibetrachter zeigt die Ergebnisdateien (.ERG) von Rettungssport-
Wettkämpfen: je Altersklasse die Teilnehmer oder Mannschaften mit Zeiten,
Strafpunkten, Punkten und Plätzen, die bei jedem Öffnen neu berechnet werden.
Er öffnet auch die Ergebnisdateien älterer Versionen.

Gespeichert wird als Ergebnisdatei oder exportiert als dBASE-Tabelle,
Excel-Blatt, HTML-Seite oder PDF-Ergebnisbericht, für heutige
Tabellenkalkulationen und Webseiten auch als XLSX-Arbeitsmappe, CSV-Tabelle
oder JSON-Dokument.

Das Paket enthält den Betrachter vivure und den Umwandler vivure-convert für
die Kommandozeile.")
set(CPACK_PACKAGE_CONTACT "VIVure <vivure@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first XLSX workbook or QR code is made, at the first upload
# and when the first certificates are drawn, so the library scan misses them.
set(vivure_runtime_depends "libxlsxwriter4, libcurl4, libqrencode4, librsvg2-2, libcairo2, libpangocairo-1.0-0")
set(CPACK_STRIP_FILES ON)
if(VIVURE_VIEWER)
  # Plugins are loaded at run time and escape the library scan, and so does
  # libcups, loaded at the first print job.
  set(vivure_runtime_depends "${vivure_runtime_depends}, qt6-qpa-plugins, libcups2")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, cups-client, xdg-utils")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vivure_runtime_depends}")
include(CPack)
