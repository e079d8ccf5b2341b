#pragma once
// A document for a name the user gave (command line, drop, open dialog,
// recent files), with every box about its load in one batch that names the
// file. A folder, a device or a FIFO is no file to load: one box says so,
// and the new competition "<unbenannt>" takes its place.
#include <memory>

#include <QString>

namespace vivure {
class TLXFile;
}

namespace vivure::viewer {

// owner: the window that will own the document.
std::unique_ptr<TLXFile> LoadDocument(void* owner, const QString& name);
// The name the boxes give a file: its last part, as the user sees it in a folder.
QString ShownFileName(const QString& path);

}  // namespace vivure::viewer
