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
                        why);
    return module;
}

void SetPrintModuleFile(const QString& path) { TestFile() = path; }

}  // namespace vivure::viewer
