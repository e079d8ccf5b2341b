#pragma once
// libqrencode, loaded when the first QR code is made: only a print layout or
// a web site with a site address needs it, and every other start of the
// converter stays as quick as it was.
#include <qrencode.h>

namespace vivure {

struct QrCodeLibrary {
    decltype(&::QRcode_encodeString) QRcode_encodeString;
    decltype(&::QRcode_free) QRcode_free;
};

// None when the library or one of its functions cannot be found.
const QrCodeLibrary* QrEncoder();

}  // namespace vivure
