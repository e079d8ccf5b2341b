#include "viewer/window/SaveTargets.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFileInfo>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"

namespace vivure::viewer {
namespace {

// The path by which the system knows the file, also for one not there yet.
QString Resolved(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

bool SameFile(const QString& one, const QString& other) {
    std::error_code error;
    // Two hard links of one file, too.
    if (std::filesystem::equivalent(QFile::encodeName(one).toStdString(), QFile::encodeName(other).toStdString(),
                                    error))
        return true;
    return Resolved(one) == Resolved(other);
}

QString BackupOf(const QString& path, int format) {
    return QFile::decodeName(QByteArray::fromStdString(BackupName(QFile::encodeName(path).toStdString(), format)));
}

}  // namespace

bool SaveReplaces(const QString& target, int format, const QString& file) {
    const QString kept = BackupOf(file, save_format::kResultFile);
    if (IsFolderFormat(format)) {
        QString folder = Resolved(target);
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        return SameFile(target, file) || Resolved(file).startsWith(folder) || Resolved(kept).startsWith(folder);
    }
    QStringList replaced{target};
    // The former target becomes the backup, replacing the one there.
    if (QFileInfo::exists(target)) replaced.append(BackupOf(target, format));
    for (const QString& path : replaced)
        if (SameFile(path, file) || SameFile(path, kept)) return true;
    return false;
}

}  // namespace vivure::viewer
