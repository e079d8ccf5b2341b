#pragma once
// libcurl, loaded when the first upload is asked for. It brings the TLS, SSH
// and Kerberos libraries along, and binding those at every start of the
// converter would cost more than converting a whole result file; most
// conversions upload nothing.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace vivure {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_escape) easy_escape;
    decltype(&::curl_easy_unescape) easy_unescape;
    decltype(&::curl_free) free;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
};

// None when the library or one of its functions cannot be found.
const CurlLibrary* Curl();

}  // namespace vivure
