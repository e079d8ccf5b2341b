#pragma once
// Loading the open file again when it changed on disk. A file caught while it
// is written loads with a message or not at all: then the last complete
// state stays on the screen, and no box is shown.
#include <memory>

#include <QString>

namespace vivure {
class TLXFile;
}

namespace vivure::viewer {

struct ReloadOutcome {
    std::unique_ptr<TLXFile> document;  // none when the one shown stays
    // For the status line: "aktualisiert HH:MM:SS", or "nicht aktualisiert
    // HH:MM:SS: " and the first line of the first message.
    QString hint;
};

// owner: the window that will own the document.
ReloadOutcome LoadAgain(void* owner, const QString& name);

}  // namespace vivure::viewer
