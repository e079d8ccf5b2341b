#include "viewer/printing/PrintModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "foundation/RuntimeLibrary.h"
#include "viewer/bridge/ModelBridge.h"

#ifndef VIVURE_PRINT_MODULE_NAME
#define VIVURE_PRINT_MODULE_NAME "vivure-print.so"
#endif
// From the program's folder to the module's, as installed.
#ifndef VIVURE_PRINT_MODULE_DIR
#define VIVURE_PRINT_MODULE_DIR "../lib/vivure"
#endif

namespace vivure::viewer {
namespace {

// What a start up to the first paint loads (LD_DEBUG=files, Debian 12, xcb),
// the same as a bare Qt window: libQt6Widgets, libQt6Gui, libQt6Core,
// libstdc++, libm, libgcc_s, libc, libEGL, libfontconfig, libX11, libglib-2.0,
// libQt6DBus, libxkbcommon, libGLX, libOpenGL, libpng16, libharfbuzz, libmd4c,
// libfreetype, libz, libicui18n, libicuuc, libdouble-conversion, libb2,
// libpcre2-16, libzstd, libGLdispatch, libexpat, libxcb, libpcre2-8,
// libdbus-1, libgraphite2, libbrotlidec, libicudata, libgomp, libXau,
// libXdmcp, libsystemd, libbrotlicommon, libbsd, libcap, libgcrypt, liblzma,
// liblz4, libmd, libgpg-error; the platform plugin libqxcb with
// libQt6XcbQpa, libxcb-icccm, -image, -keysyms, -randr, -render,
// -render-util, -shape, -shm, -sync, -xfixes, -xkb, -util, libX11-xcb, libSM,
// libICE, libxkbcommon-x11, libuuid, libXcursor, libXrender, libXfixes; the
// input context plugin libcomposeplatforminputcontextplugin.
// What the module adds at the first preview or printer setup: vivure-print.so,
// libQt6PdfWidgets, libQt6PrintSupport, libQt6Pdf, libopenjp2, libQt6Network,
// libgssapi_krb5, libproxy, libkrb5, libk5crypto, libcom_err, libkrb5support,
// libkeyutils, libresolv (and the print support's CUPS plugin with libcups
// when the printer setup opens). libcups at the first print job: see
// CupsLibrary.cpp.

QString& TestFile() {
    static QString file;
    return file;
}

// Only places fixed relative to the program itself: never the current
// folder, never a path from the environment.
QStringList Candidates() {
    if (!TestFile().isEmpty()) return {TestFile()};
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(VIVURE_PRINT_MODULE_NAME);
    return {folder + u'/' + name,
            QDir::cleanPath(folder + u'/' + QStringLiteral(VIVURE_PRINT_MODULE_DIR) + u'/' + name)};
}

const PrintModule* Load(const QString& path, QStringList& reasons) {
    if (!SafeAsProgram(QFile::encodeName(path).toStdString())) {
        reasons << path + QStringLiteral(": nicht geladen, andere als der Eigentümer des Programms dürfen sie ändern");
        return nullptr;
    }
    void* handle = OpenRuntimeLibrary(QFile::encodeName(path).constData());
    if (handle == nullptr) {
        reasons << QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    PrintModuleEntry entry = nullptr;
    if (!ResolveFunction(handle, kPrintModuleEntry, entry)) {
        reasons << path + QStringLiteral(": kein Programmteil von VIVure");
        return nullptr;
    }
    const PrintModule* module = entry(kPrintModuleVersion);
    if (module == nullptr) reasons << path + QStringLiteral(": passt nicht zu dieser Fassung des Programms");
    return module;
}

}  // namespace

const PrintModule* LoadPrintModule(QString& why) {
    QStringList reasons;
    for (const QString& path : Candidates())
        if (const PrintModule* module = Load(path, reasons)) return module;
    why = reasons.join(u'\n');
    return nullptr;
}

const PrintModule* PrintModuleOrBox(const QString& what) {
    QString why;
    const PrintModule* module = LoadPrintModule(why);
    if (module == nullptr)
        ShowInformation(what + QStringLiteral("\nDer Programmteil für Vorschau und Druckereinrichtung (") +
                            QStringLiteral(VIVURE_PRINT_MODULE_NAME) + QStringLiteral(") lässt sich nicht laden."),
                        {}, why);
    return module;
}

void SetPrintModuleFile(const QString& path) { TestFile() = path; }

}  // namespace vivure::viewer
