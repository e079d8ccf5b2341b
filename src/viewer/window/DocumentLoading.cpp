/*
 * Turns a name into a document: the unnamed one directly, a regular file through TLXFile, and
 * anything else that exists into one message and the unnamed document.
 */
#include "viewer/window/DocumentLoading.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include "files/LXFile.h"
#include "foundation/FailureReasons.h"
#include "foundation/FileStream.h"
#include "viewer/bridge/ModelBridge.h"

namespace vivure::viewer {

std::unique_ptr<TLXFile> LoadDocument(void* owner, const QString& name) {
    const QString unnamed = QString::fromUtf8(kUnnamedDocument);
    if (name == unnamed) return std::make_unique<TLXFile>(owner, kUnnamedDocument);
    // The batch must exist before TLXFile is built, because messages can already come up in its
    // constructor.
    MessageBatch batch(ShownFileName(name));
    std::unique_ptr<TLXFile> document;
    const QFileInfo info(name);
    // A path that does not exist is not caught here; it takes the normal load below.
    if (info.exists() && !info.isFile()) {
        // No file to load: one box with the reason, not the two of a load that fails.
        ShowModelMessage(kLoadFailedMessage, ReasonOfFailedOpen(info.isDir() ? EISDIR : FileStream::kNotRegularFile));
        document = std::make_unique<TLXFile>(owner, kUnnamedDocument);
    } else {
        document = std::make_unique<TLXFile>(owner, QFile::encodeName(name).toStdString());
    }
    batch.Finish();
    return document;
}

QString ShownFileName(const QString& path) {
    // "/data/results/" has no last part for QFileInfo until its end slash is cut, then gives
    // "results"; "/" alone is returned whole.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const QString last = QFileInfo(trimmed).fileName();
    return last.isEmpty() ? path : last;
}

}  // namespace vivure::viewer
