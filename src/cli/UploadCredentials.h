#pragma once
// The credentials of --upload: never in clear over the network unless
// --allow-cleartext says so, never from a netrc file that others can read,
// never in a core dump or in the process list.
#include "cli/ConvertOptions.h"
#include "publish/CurlSession.h"

namespace vivure {

// 0 with the security to upload with; 2 after the line of a wrong call.
int CheckUploadCredentials(const ConvertOptions& options, UploadSecurity& security);
// A password in an address among the arguments is overwritten in place, so
// that the process list no longer shows it (the options hold their copy).
void HidePasswordsInArguments(int argc, char** argv);

}  // namespace vivure
