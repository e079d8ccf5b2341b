/*
 * Keeps the viewer's settings in one ini file, opened anew for each access, so nothing is cached
 * here between calls. Readers check what they find and fall back to an empty result when it does
 * not fit. ReadSettings restores the window's place or works out a first one with WithinArea;
 * FrameWithinArea then corrects that once the window is shown and its frame is known.
 */
#include "viewer/settings/ViewerSettings.h"

#include <algorithm>
#include <memory>

#include <QCryptographicHash>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "exports/SiteAddress.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

const QString kRecentFilesKey = QStringLiteral("RecentFiles");
const QString kOpenFolderKey = QStringLiteral("Folders/Open");
const QString kSaveFolderKey = QStringLiteral("Folders/Save");
const QString kGeometryKey = QStringLiteral("Window/Geometry");
const QString kSiteAddressKey = QStringLiteral("Site/Address");
// One key per printed file, named by a digest of its name; the value holds
// the name itself first, so that a clash of the digests is seen.
const QString kLastPrintGroup = QStringLiteral("LastPrint/");

// A path cannot serve as the key itself, since QSettings takes its slashes for groups. The key
// ends in the first 32 hex digits, which are 16 of the digest's 32 bytes.
QString LastPrintKey(const QString& file) {
    return kLastPrintGroup +
           QString::fromLatin1(QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}
const QString kCertificateTemplateKey = QStringLiteral("Certificates/Template");

// A plain text file of our own, whatever the platform keeps elsewhere.
std::unique_ptr<QSettings> Settings() {
    // QSettings writes pending changes when it is destroyed, so a temporary object is enough for a
    // complete write.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivure"),
                                       QStringLiteral("vivure"));
}

// Once, after the first showing: the window with its frame moved (and
// shrunk) into the area.
class FrameWithinArea : public QObject {
public:
    // Owned by the window, so it goes with it even if the window is never shown, and window_ stays
    // valid.
    FrameWithinArea(QWidget& window, const QRect& area) : QObject(&window), window_(window), area_(area) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            // Waits for the next turn of the event loop, after the show event has been handled.
            // With this as the context, the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, this, Guarded([this] {
                                   Fit();
                                   deleteLater();
                               }));
        }
        return false;
    }

private:
    void Fit() {
        const QRect frame = window_.frameGeometry();
        const QRect fitted = WithinArea(frame, area_);
        if (fitted == frame) return;
        // resize takes the size without the frame, so only the excess is subtracted: a frame of
        // 1300 in an area 1280 wide takes 20 from the window's width. move, in contrast, places
        // the frame's corner.
        window_.resize(window_.size() - (frame.size() - fitted.size()));
        window_.move(fitted.topLeft());
    }
    QWidget& window_;
    QRect area_;
};

QString FolderKey(FolderKind kind) { return kind == FolderKind::kOpen ? kOpenFolderKey : kSaveFolderKey; }

// Every write replaces the whole file: a value that stays as it is leaves it alone.
void Store(const QString& key, const QVariant& value) {
    const std::unique_ptr<QSettings> settings = Settings();
    if (settings->value(key) != value) settings->setValue(key, value);
}

}  // namespace

QString SettingsFilePath() { return Settings()->fileName(); }

void ReadSettings(QMainWindow& window) {
    const QVariant geometry = Settings()->value(kGeometryKey);
    // Anything but a byte array that Qt accepts as a geometry leads on to the first-start place.
    if (geometry.typeId() == QMetaType::QByteArray && window.restoreGeometry(geometry.toByteArray())) return;
    // The centre of the first-start place, (625, 471), picks the screen. With no screen at all,
    // the area is empty and WithinArea returns the place unchanged.
    const QScreen* screen = QGuiApplication::screenAt(kFirstStartGeometry.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect place = WithinArea(kFirstStartGeometry, area);
    window.resize(place.size());
    window.move(place.topLeft());
    // The frame the desktop puts round the window is known once it is shown.
    new FrameWithinArea(window, area);
}

void WriteSettings(const QMainWindow& window) { Store(kGeometryKey, window.saveGeometry()); }

QStringList RecentFiles() {
    const QVariant value = Settings()->value(kRecentFilesKey);
    QStringList files;
    // Also cleans up a list edited by hand: "a", "", "a", "b" is read as "a", "b".
    for (const QString& file : value.toStringList())
        if (!file.isEmpty() && !files.contains(file) && files.size() < kRecentFileCount) files.append(file);
    return files;
}

void SetRecentFiles(const QStringList& files) {
    // Compared as read: a list of one comes back from the file as a plain text.
    if (RecentFiles() != files.mid(0, kRecentFileCount)) Store(kRecentFilesKey, files.mid(0, kRecentFileCount));
}

QStringList WithRecentFile(QStringList files, const QString& file) {
    // Removed first, so the file moves instead of appearing twice: a, b, c with c becomes c, a, b.
    files.removeAll(file);
    files.prepend(file);
    return files.mid(0, kRecentFileCount);
}

QString LastFolder(FolderKind kind) {
    const QVariant value = Settings()->value(FolderKey(kind));
    const QString folder = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // A folder that is missing now is only left out of the answer; the setting stays and counts
    // again once the folder is back.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void SetLastFolder(FolderKind kind, const QString& folder) { Store(FolderKey(kind), folder); }

QString SiteAddress() {
    const QVariant value = Settings()->value(kSiteAddressKey);
    const QString address = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // Checked on reading, so the check also covers an address edited in the file.
    return IsSiteAddress(address.toStdString()) ? address : QString();
}

void SetSiteAddress(const QString& address) {
    // An empty address removes the key instead of storing an empty text.
    if (address.isEmpty())
        Settings()->remove(kSiteAddressKey);
    else
        Settings()->setValue(kSiteAddressKey, address);
}

std::optional<PrintDigests> LastPrint(const QString& file) {
    const QVariant value = Settings()->value(LastPrintKey(file));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    // The value is the file's name, a line break and the digests. If another file with the same
    // key was stored, the names differ and this file counts as never printed.
    if (lineEnd < 0 || text.left(lineEnd) != file) return std::nullopt;
    return PrintDigestsFromText(text.mid(lineEnd + 1).toStdString());
}

// Replaces what was kept under the key, even if it belonged to another file with the same digest.
void SetLastPrint(const QString& file, const PrintDigests& digests) {
    Settings()->setValue(LastPrintKey(file),
                         file + QLatin1Char('\n') + QString::fromStdString(PrintDigestsText(digests)));
}
QString CertificateTemplate() {
    const QVariant value = Settings()->value(kCertificateTemplateKey);
    // Unlike LastFolder, this does not check that the path still exists.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void SetCertificateTemplate(const QString& file) { Settings()->setValue(kCertificateTemplateKey, file); }

// The size is cut first, so that the upper bounds below do not fall under the lower ones, as
// std::clamp requires. QRect's right() is left + width - 1, hence the + 1. The first-start place
// in an area of 800 x 600 at (0, 0) keeps its 696 x 476 and moves from (278, 234) to (104, 124).
QRect WithinArea(QRect wanted, const QRect& area) {
    if (area.isEmpty()) return wanted;
    wanted.setWidth(std::min(wanted.width(), area.width()));
    wanted.setHeight(std::min(wanted.height(), area.height()));
    wanted.moveLeft(std::clamp(wanted.left(), area.left(), area.right() - wanted.width() + 1));
    wanted.moveTop(std::clamp(wanted.top(), area.top(), area.bottom() - wanted.height() + 1));
    return wanted;
}

}  // namespace vivure::viewer
