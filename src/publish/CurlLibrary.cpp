/*
 * Finds libcurl at run time and hands out its functions as a table of pointers. The first call of
 * Curl() opens the library, resolves the functions and runs the global setup; later calls return
 * the same table or, after a failure, the same null.
 */
#include "publish/CurlLibrary.h"

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_CURL_SONAME
// A build can define another library name beforehand.
#define VIVURE_CURL_SONAME "libcurl.so.4"
#endif

bool Load(CurlLibrary& library) {
    // The handle is not closed here, as the resolved pointers lead into the library.
    void* handle = OpenRuntimeLibrary(VIVURE_CURL_SONAME);
    if (handle == nullptr) return false;
    // The chain stops at the first function that is missing. The table is then only partly filled,
    // and Curl() keeps it from its callers.
    const bool resolved = ResolveFunction(handle, "curl_global_init", library.global_init) &&
                          ResolveFunction(handle, "curl_easy_init", library.easy_init) &&
                          ResolveFunction(handle, "curl_easy_cleanup", library.easy_cleanup) &&
                          ResolveFunction(handle, "curl_easy_reset", library.easy_reset) &&
                          ResolveFunction(handle, "curl_easy_setopt", library.easy_setopt) &&
                          ResolveFunction(handle, "curl_easy_perform", library.easy_perform) &&
                          ResolveFunction(handle, "curl_easy_getinfo", library.easy_getinfo) &&
                          ResolveFunction(handle, "curl_easy_strerror", library.easy_strerror) &&
                          ResolveFunction(handle, "curl_easy_escape", library.easy_escape) &&
                          ResolveFunction(handle, "curl_easy_unescape", library.easy_unescape) &&
                          ResolveFunction(handle, "curl_free", library.free) &&
                          ResolveFunction(handle, "curl_slist_append", library.slist_append) &&
                          ResolveFunction(handle, "curl_slist_free_all", library.slist_free_all) &&
                          ResolveFunction(handle, "curl_url", library.url) &&
                          ResolveFunction(handle, "curl_url_cleanup", library.url_cleanup) &&
                          ResolveFunction(handle, "curl_url_set", library.url_set) &&
                          ResolveFunction(handle, "curl_url_get", library.url_get);
    // Before any other thread exists: the global setup is not thread-safe.
    return resolved && library.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
    // The table must be declared before the flag, whose initialisation fills it. Both are set up
    // once, so a failed load is not tried again.
    static CurlLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
