/*
 * The check for a drag stops at the first local file, while the choice at the drop walks through
 * the whole list.
 */
#include "viewer/window/FileDrops.h"

#include <QMimeData>

namespace vivure::viewer {

bool OffersLocalFile(const QMimeData& data) {
    if (!data.hasUrls()) return false;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) return true;
    return false;
}

QString LastLocalFile(const QList<QUrl>& urls) {
    QString last;
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) last = url.toLocalFile();
    return last;
}

}  // namespace vivure::viewer
