#pragma once
// Files dropped onto the window: only local files count, and of several the
// last one is opened.
#include <QList>
#include <QString>
#include <QUrl>

class QMimeData;

namespace vivure::viewer {

bool OffersLocalFile(const QMimeData& data);
// Empty when none of them is a local file.
QString LastLocalFile(const QList<QUrl>& urls);

}  // namespace vivure::viewer
