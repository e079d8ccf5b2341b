# cpack -G DEB: the converter and, when built, the viewer with its desktop files.
set(CPACK_PACKAGE_NAME "vivure")
set(CPACK_PACKAGE_VENDOR "VIVure")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LX Dateibetrachter: Ergebnisdateien von Rettungssport-Wettkämpfen anzeigen und umwandeln")
set(CPACK_PACKAGE_CONTACT "VIVure <vivure@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first XLSX workbook is made, so the library scan misses it.
set(vivure_runtime_depends "libxlsxwriter4")
set(CPACK_STRIP_FILES ON)
if(VIVURE_VIEWER)
  # Plugins are loaded at run time and escape the library scan.
  set(vivure_runtime_depends "${vivure_runtime_depends}, qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, cups-client, xdg-utils")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vivure_runtime_depends}")
include(CPack)
