# Writes OUTPUT, a C++ file that holds the results web site's style sheet and
# script (from INPUT_DIR) as texts: the files stay files of their own in the
# source tree, and the converter needs nothing beside itself at run time.
# cmake -DINPUT_DIR=... -DOUTPUT=... -P EmbedSiteAssets.cmake
set(delimiter "vivure_site")
set(texts "")
foreach(pair "style.css;SiteStyleSheet" "tabelle.js;SiteScript")
  list(GET pair 0 file)
  list(GET pair 1 function)
  file(READ "${INPUT_DIR}/${file}" content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the raw string's end )${delimiter}\"")
  endif()
  string(APPEND texts "std::string_view ${function}() {\n    static constexpr char kText[] = R\"${delimiter}(${content})${delimiter}\";\n    return {kText, sizeof kText - 1};\n}\n\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by cmake/EmbedSiteAssets.cmake from src/exports/site; do not edit.\n#include \"exports/WebAssets.h\"\n\nnamespace vivure {\n\n${texts}}  // namespace vivure\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
