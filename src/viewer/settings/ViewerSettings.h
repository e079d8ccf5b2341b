#pragma once
// The room settings/: what the viewer remembers between runs — the settings
// file, the recent files under "Datei" and the name the save dialog proposes.
//
// What the viewer remembers between runs, in the user's configuration
// folder (vivure/vivure.ini): the recent files, the folders of the last
// open and save, the window's size and position, the certificates' template,
// the results web site's address and what was printed last of each file. A settings file that
// cannot be read, or holds nonsense, counts as none.
#include <optional>

#include <QRect>
#include <QString>
#include <QStringList>

#include "exports/PrintDigests.h"

class QMainWindow;

namespace vivure::viewer {

constexpr int kRecentFileCount = 8;

// The window's size and position on its first start, at 96 dpi.
constexpr QRect kFirstStartGeometry{278, 234, 696, 476};

// The window's place from the settings, else the first-start place within
// the screen's available area.
void ReadSettings(QMainWindow& window);
// The window's place; the rest is written as it changes.
void WriteSettings(const QMainWindow& window);

// The newest first, at most kRecentFileCount.
QStringList RecentFiles();
void SetRecentFiles(const QStringList& files);
// The list with file at the front, once, cut to kRecentFileCount.
QStringList WithRecentFile(QStringList files, const QString& file);

enum class FolderKind { kOpen, kSave };
// Empty when none is remembered or it is no folder any more.
QString LastFolder(FolderKind kind);
void SetLastFolder(FolderKind kind, const QString& folder);

// The template file of the last certificates; empty for the built-in one.
QString CertificateTemplate();
void SetCertificateTemplate(const QString& file);

// Moved, and shrunk where it is larger, to lie within the area.
QRect WithinArea(QRect wanted, const QRect& area);

// The public address of the results web site ("Adresse der
// Ergebnis-Webseite..."); empty when none is set or the one kept is no
// site address.
QString SiteAddress();
void SetSiteAddress(const QString& address);

// What the print layout showed of each age class of the file (its absolute
// name) when it was last printed; none when it never was, or when what is
// kept of it is damaged.
std::optional<PrintDigests> LastPrint(const QString& file);
void SetLastPrint(const QString& file, const PrintDigests& digests);

// Where the settings are kept.
QString SettingsFilePath();

}  // namespace vivure::viewer
