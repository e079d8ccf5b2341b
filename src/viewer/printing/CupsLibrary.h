#pragma once
// libcups, loaded when the first print job starts. It brings GnuTLS,
// Kerberos, Avahi and their helpers along (some twenty libraries), and
// binding those at every start of the viewer costs more than most starts
// have to show; most starts never print.
#include <string>

#include <cups/cups.h>

namespace vivure {

struct CupsLibrary {
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsSetServer) cupsSetServer;
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsAddOption) cupsAddOption;
    decltype(&::cupsFreeOptions) cupsFreeOptions;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsCreateJob) cupsCreateJob;
    decltype(&::cupsStartDocument) cupsStartDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::cupsFinishDocument) cupsFinishDocument;
    decltype(&::cupsCancelJob2) cupsCancelJob2;
};

// None when the library or one of its functions cannot be found; a print
// job then fails as it does without a print service. Safe on any thread.
const CupsLibrary* Cups();

// Tests: the run-time name loaded from now on instead of the one the build
// found; empty restores it.
void SetCupsLibraryName(const std::string& name);

}  // namespace vivure
