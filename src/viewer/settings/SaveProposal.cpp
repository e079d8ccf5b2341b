#include "viewer/settings/SaveProposal.h"

#include <QFileInfo>

#include "files/LXFile.h"
#include "viewer/dialogs/FileDialogs.h"

namespace vivure::viewer {

SaveProposal ProposalFor(const QString& documentPath, const QString& fallbackFolder) {
    const QFileInfo document(documentPath);
    if (documentPath.isEmpty() || documentPath == QString::fromUtf8(kUnnamedDocument) || !document.isFile())
        return {fallbackFolder, {}, false};
    const QString suffix = document.suffix();
    return {document.absolutePath(), document.completeBaseName(), !suffix.isEmpty() && suffix == suffix.toLower()};
}

SaveProposal ProposalBeside(const QString& documentPath) { return {QFileInfo(documentPath).absolutePath(), {}, false}; }

QString WithExtension(const QString& name, const QString& extension, bool lowerCase) {
    if (name.isEmpty()) return name;
    QString base = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString suffix = name.mid(dot + 1);
        for (const SaveFilter& save : kSaveFilters)
            if (suffix.compare(QString::fromUtf8(save.filter.extension), Qt::CaseInsensitive) == 0)
                base = name.left(dot);
        // The dialog itself gives a name the suffix of the web site's start page.
        if (suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0) base = name.left(dot);
    }
    // A type without extension (the web site's folder) takes the base name alone.
    if (extension.isEmpty()) return base;
    return base + QLatin1Char('.') + (lowerCase ? extension.toLower() : extension);
}

}  // namespace vivure::viewer
