/*
 * Looks up the two libqrencode functions on the first call of QrEncoder() and hands out one shared
 * table of them, or null; a failed attempt is remembered and not tried again.
 */
#include "exports/QrCodeLibrary.h"

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_QRENCODE_SONAME
#define VIVURE_QRENCODE_SONAME "libqrencode.so.4"
#endif

bool Load(QrCodeLibrary& library) {
    void* handle = OpenRuntimeLibrary(VIVURE_QRENCODE_SONAME);
    if (handle == nullptr) return false;
    return ResolveFunction(handle, "QRcode_encodeString", library.QRcode_encodeString) &&
           ResolveFunction(handle, "QRcode_free", library.QRcode_free);
}

}  // namespace

const QrCodeLibrary* QrEncoder() {
    static QrCodeLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
