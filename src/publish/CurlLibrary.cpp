#include "publish/CurlLibrary.h"

#include <dlfcn.h>

namespace vivure {
namespace {

#ifndef VIVURE_CURL_SONAME
#define VIVURE_CURL_SONAME "libcurl.so.4"
#endif

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(CurlLibrary& library) {
    void* handle = ::dlopen(VIVURE_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    // The library stays loaded for the rest of the process.
    const bool resolved = Resolve(handle, "curl_global_init", library.global_init) &&
                          Resolve(handle, "curl_easy_init", library.easy_init) &&
                          Resolve(handle, "curl_easy_cleanup", library.easy_cleanup) &&
                          Resolve(handle, "curl_easy_reset", library.easy_reset) &&
                          Resolve(handle, "curl_easy_setopt", library.easy_setopt) &&
                          Resolve(handle, "curl_easy_perform", library.easy_perform) &&
                          Resolve(handle, "curl_easy_getinfo", library.easy_getinfo) &&
                          Resolve(handle, "curl_easy_strerror", library.easy_strerror) &&
                          Resolve(handle, "curl_easy_escape", library.easy_escape) &&
                          Resolve(handle, "curl_easy_unescape", library.easy_unescape) &&
                          Resolve(handle, "curl_free", library.free) &&
                          Resolve(handle, "curl_slist_append", library.slist_append) &&
                          Resolve(handle, "curl_slist_free_all", library.slist_free_all) &&
                          Resolve(handle, "curl_url", library.url) &&
                          Resolve(handle, "curl_url_cleanup", library.url_cleanup) &&
                          Resolve(handle, "curl_url_set", library.url_set) &&
                          Resolve(handle, "curl_url_get", library.url_get);
    // Before any other thread exists: the global setup is not thread-safe.
    return resolved && library.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
    static CurlLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
