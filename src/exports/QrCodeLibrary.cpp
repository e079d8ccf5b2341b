#include "exports/QrCodeLibrary.h"

#include <dlfcn.h>

namespace vivure {
namespace {

#ifndef VIVURE_QRENCODE_SONAME
#define VIVURE_QRENCODE_SONAME "libqrencode.so.4"
#endif

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(QrCodeLibrary& library) {
    void* handle = ::dlopen(VIVURE_QRENCODE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    // The library stays loaded for the rest of the process.
    return Resolve(handle, "QRcode_encodeString", library.QRcode_encodeString) &&
           Resolve(handle, "QRcode_free", library.QRcode_free);
}

}  // namespace

const QrCodeLibrary* QrEncoder() {
    static QrCodeLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
