/*
 * Checks the dialog's choices and turns them into options, then makes the PDF from such options.
 * Problems with the template or an empty selection are found in the first step, before any PDF is
 * made; problem is written only when nothing is returned.
 */
#include "viewer/printing/CertificatePrinting.h"

#include <QFile>
#include <QFileInfo>

#include "exports/CertificateSelection.h"
#include "exports/CertificateTemplate.h"
#include "exports/Certificates.h"
#include "model/Competition.h"
#include "output/PdfReport.h"

namespace vivure::viewer {

std::optional<CertificateOptions> CertificateOptionsFor(const CertificateChoices& choices,
                                                        const Competition& competition, int ageTab, QString& problem) {
    CertificateOptions options;
    options.AllAgeClasses = choices.allAgeClasses;
    // Position -1 means no single age class. With 5 classes, tab 2 stays 2, while tab 5 or -1
    // gives -1 and the next line switches to all of them.
    options.AgeClassPosition = choices.allAgeClasses || ageTab < 0 || ageTab >= competition.Count() ? -1 : ageTab;
    if (!choices.allAgeClasses && options.AgeClassPosition < 0) options.AllAgeClasses = true;
    options.PlaceFrom = choices.placeFrom;
    options.PlaceTo = choices.placeTo;
    options.WithOutOfCompetition = choices.withOutOfCompetition;
    if (!choices.templateFile.isEmpty()) {
        const CheckedTemplate checked = ReadCertificateTemplate(QFile::encodeName(choices.templateFile).toStdString());
        if (!checked.svg) {
            problem = QFileInfo(choices.templateFile).fileName() + QStringLiteral(": ") +
                      QString::fromStdString(checked.problem);
            return std::nullopt;
        }
        options.TemplateSvg = checked.svg;
    }
    // Needs the complete options, so it comes last.
    if (SelectCertificates(competition, options).empty()) {
        problem = QString::fromStdString(NoCertificatesText(options));
        return std::nullopt;
    }
    return options;
}

QByteArray CertificatesPdfOf(const Competition& competition, const CertificateOptions& options) {
    const std::vector<uint8_t> pdf = CertificatesPdf(competition, options, StandardPdfDocumentInfo(competition));
    // QByteArray copies the bytes, as the vector ends with this function.
    return QByteArray(reinterpret_cast<const char*>(pdf.data()), static_cast<qsizetype>(pdf.size()));
}

}  // namespace vivure::viewer
