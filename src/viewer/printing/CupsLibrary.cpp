/*
 * Opens libcups at run time and hands out a table of its functions. A request takes the loader's
 * lock, picks the library name in force and returns the table kept under that name, loading it
 * first if there is none. A table is handed out only when its functions have all been resolved;
 * otherwise the caller gets null. The name and the tables sit in one process-wide object shared by
 * the threads.
 */
#include "viewer/printing/CupsLibrary.h"

#include <map>
#include <memory>
#include <mutex>

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_CUPS_SONAME
#define VIVURE_CUPS_SONAME "libcups.so.2"
#endif

// What the first print job adds to a start (LD_DEBUG=files, Debian 12):
// libcups.so.2, libgssapi_krb5.so.2, libavahi-common.so.3,
// libavahi-client.so.3, libgnutls.so.30, libkrb5.so.3, libk5crypto.so.3,
// libcom_err.so.2, libkrb5support.so.0, libp11-kit.so.0, libidn2.so.0,
// libunistring.so.2, libtasn1.so.6, libnettle.so.8, libhogweed.so.6,
// libgmp.so.10, libkeyutils.so.1, libresolv.so.2, libffi.so.8.
std::unique_ptr<CupsLibrary> Load(const std::string& name) {
    void* handle = OpenRuntimeLibrary(name.c_str());
    if (handle == nullptr) return nullptr;
    auto library = std::make_unique<CupsLibrary>();
    // The chain stops at the first function not found, and the half-filled table is then dropped,
    // so callers need not test single pointers. The handle is not closed here, which keeps the
    // pointers valid.
    const bool resolved = ResolveFunction(handle, "httpConnect2", library->httpConnect2) &&
                          ResolveFunction(handle, "httpClose", library->httpClose) &&
                          ResolveFunction(handle, "cupsSetServer", library->cupsSetServer) &&
                          ResolveFunction(handle, "cupsServer", library->cupsServer) &&
                          ResolveFunction(handle, "ippPort", library->ippPort) &&
                          ResolveFunction(handle, "cupsGetNamedDest", library->cupsGetNamedDest) &&
                          ResolveFunction(handle, "cupsFreeDests", library->cupsFreeDests) &&
                          ResolveFunction(handle, "cupsAddOption", library->cupsAddOption) &&
                          ResolveFunction(handle, "cupsFreeOptions", library->cupsFreeOptions) &&
                          ResolveFunction(handle, "cupsLastError", library->cupsLastError) &&
                          ResolveFunction(handle, "cupsLastErrorString", library->cupsLastErrorString) &&
                          ResolveFunction(handle, "cupsCreateJob", library->cupsCreateJob) &&
                          ResolveFunction(handle, "cupsStartDocument", library->cupsStartDocument) &&
                          ResolveFunction(handle, "cupsWriteRequestData", library->cupsWriteRequestData) &&
                          ResolveFunction(handle, "cupsFinishDocument", library->cupsFinishDocument) &&
                          ResolveFunction(handle, "cupsCancelJob2", library->cupsCancelJob2);
    return resolved ? std::move(library) : nullptr;
}

struct Loader {
    std::mutex mutex;
    std::string name;  // empty: the build's
    // By name; a name that failed is tried again at the next job (it may have been installed since).
    std::map<std::string, std::unique_ptr<CupsLibrary>> loaded;
};

Loader& TheLoader() {
    // Built on the first call; the language makes that safe even when two threads arrive together.
    static Loader loader;
    return loader;
}

}  // namespace

const CupsLibrary* Cups() {
    Loader& loader = TheLoader();
    // Held during the load as well, so two jobs starting together load the library once and the
    // second waits.
    const std::lock_guard<std::mutex> lock(loader.mutex);
    const std::string name = loader.name.empty() ? std::string(VIVURE_CUPS_SONAME) : loader.name;
    // A new name gets an empty entry here. After a failed load it stays empty, which is what makes
    // the next call try again.
    std::unique_ptr<CupsLibrary>& library = loader.loaded[name];
    if (!library) library = Load(name);
    return library.get();
}

// Tables loaded under earlier names stay in the map, so a pointer a running job got from Cups()
// remains valid.
void SetCupsLibraryName(const std::string& name) {
    Loader& loader = TheLoader();
    const std::lock_guard<std::mutex> lock(loader.mutex);
    loader.name = name;
}

}  // namespace vivure
