#pragma once
// The name the save dialog proposes: the open file's folder and base name
// with the extension of the chosen type; when the type changes, the name's
// extension follows, in the case the open file's extension was written in.
#include <QString>

namespace vivure::viewer {

struct SaveProposal {
    QString folder;  // empty: the dialog's own choice
    QString baseName;
    bool lowerCase = false;
};

// documentPath: the open document's name ("<unbenannt>" for none);
// fallbackFolder: where an unnamed document is proposed.
SaveProposal ProposalFor(const QString& documentPath, const QString& fallbackFolder);
// For a document whose load failed: the file's folder, and no name (its
// own name is the file the save must not replace).
SaveProposal ProposalBeside(const QString& documentPath);
// The name with extension in the proposal's case; an extension of one of
// the save filters is replaced (removed for a type without one), any other
// part of the name is kept.
QString WithExtension(const QString& name, const QString& extension, bool lowerCase);

}  // namespace vivure::viewer
