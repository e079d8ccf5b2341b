#pragma once
// Who gets a certificate: in the chosen age classes, in display order,
// every participant with a place (a total above zero), within the places
// asked for. One out of competition ("AK") only when asked for, and within
// the places by the place its points would have reached.
#include <string>
#include <vector>

#include "exports/CertificatePlaceholders.h"
#include "output/CertificateOptions.h"

namespace vivure {

std::vector<CertificateSubject> SelectCertificates(const Competition& competition, const CertificateOptions& options);
// The line that says the choice holds nobody (UTF-8).
std::string NoCertificatesText(const CertificateOptions& options);

}  // namespace vivure
