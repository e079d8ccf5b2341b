/*
 * Puts together the window's German texts from a document name or from the model's objects. Texts
 * out of the model pass through OemToWin before they are inserted; the document name is put in
 * lower case and escaped for Qt's caption instead.
 */
#include "viewer/window/TitleLines.h"

#include "model/AgeClass.h"
#include "model/Competition.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/window/ProgramInfo.h"

namespace vivure::viewer {

QString DocumentCaption(const QString& name) {
    QString lower = name.toLower();
    // "[*]" would be taken for the modified mark.
    lower.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Both values go in with one call, so a "%1" within the name stays as it is.
    return QStringLiteral("%1 - %2").arg(QString::fromUtf8(kApplicationTitle), lower);
}

QString CompetitionTitleLine(const Competition& competition) {
    const QString kind = competition.IsIndividual() ? QStringLiteral("Einzelwettbewerbe")
                                                    : QStringLiteral("Mannschaftswettbewerbe");
    return QStringLiteral("%1 - %2").arg(OemToWin(competition.Title()), kind);
}

QString OrganiserLine(const Competition& competition) { return OemToWin(competition.Organiser()); }

QString AgeClassHint(const AgeClass& ageClass) {
    return QStringLiteral("Anzeige der Altersklasse %1 (%2 - %3)")
        .arg(OemToWin(ageClass.Name()))
        .arg(ageClass.BirthYearFrom())
        .arg(ageClass.BirthYearTo());
}

}  // namespace vivure::viewer
