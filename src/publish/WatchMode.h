#pragma once
// Publishing: every input converted once, and with watching again whenever
// it changes, until SIGINT, SIGTERM or SIGHUP; with an upload address what
// was made is sent to a web space. Either way the end is honest: 0 only when
// the last complete version of every input is in every output and on the
// server, otherwise a line that says what is behind, and 1.
#include "publish/PublishOptions.h"

namespace vivure {

class PublishReport;

// Every input once, and one attempt at the upload, since nobody waits for the next.
int PublishOnce(const PublishOptions& options, PublishReport& report);
// Until a signal; 1 also when watching cannot start or go on.
int Watch(const PublishOptions& options, PublishReport& report);

}  // namespace vivure
