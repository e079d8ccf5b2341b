#pragma once
// The certificates dialog's choices made into the certificates' options:
// the template read and checked, the age classes and places; and the
// certificates as a PDF for the preview and the printer.
#include <optional>

#include <QByteArray>
#include <QString>

#include "output/CertificateOptions.h"

namespace vivure {
class Competition;
}

namespace vivure::viewer {

struct CertificateChoices {
    bool allAgeClasses = true;  // else the tab's age class alone
    int placeFrom = 1;
    int placeTo = 3;
    bool withOutOfCompetition = false;
    QString templateFile;  // empty: the built-in template
};

// None, with the one line that says why, when the template cannot be used
// or the choice holds nobody.
std::optional<CertificateOptions> CertificateOptionsFor(const CertificateChoices& choices,
                                                        const Competition& competition, int ageTab, QString& problem);
// Empty when none could be made (told through the model's messages).
QByteArray CertificatesPdfOf(const Competition& competition, const CertificateOptions& options);

}  // namespace vivure::viewer
