#pragma once
// Publishing: every input converted once, and with watching again whenever
// it changes, until SIGINT or SIGTERM; with an upload address what was
// written is sent to a web space.
#include "publish/PublishOptions.h"

namespace vivure {

class PublishReport;

// Every input once, and one attempt at the upload, since nobody waits for
// the next. 0 when everything was written and sent, else 1.
int PublishOnce(const PublishOptions& options, PublishReport& report);
// Until a signal; 0 then, 1 when watching cannot start.
int Watch(const PublishOptions& options, PublishReport& report);

}  // namespace vivure
