/*
 * Loads a file into a new document and returns either that document or none, with a status hint
 * carrying the time the attempt began.
 */
#include "viewer/following/DocumentReload.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTime>

#include "files/LXFile.h"
#include "viewer/bridge/ModelBridge.h"

namespace vivure::viewer {

ReloadOutcome LoadAgain(void* owner, const QString& name) {
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    ReloadOutcome outcome;
    QStringList messages;
    if (QFileInfo(name).isFile()) {
        // Must exist before the document is constructed, because loading happens in the
        // constructor and its messages are read right after.
        const CollectedMessages collected;
        outcome.document = std::make_unique<TLXFile>(owner, QFile::encodeName(name).toStdString());
        messages = collected.Texts();
    } else {
        messages.append(QStringLiteral("Datei nicht gefunden"));
    }
    if (!outcome.document || outcome.document->LoadFailed() || !messages.isEmpty()) {
        outcome.document.reset();
        // Only the first line fits the hint; a failed load without any message leaves the reason
        // empty.
        const QString reason = messages.isEmpty() ? QString() : messages.first().section(QLatin1Char('\n'), 0, 0);
        outcome.hint = QStringLiteral("nicht aktualisiert %1: %2").arg(time, reason);
        return outcome;
    }
    outcome.hint = QStringLiteral("aktualisiert %1").arg(time);
    return outcome;
}

}  // namespace vivure::viewer
