#pragma once
// A competition for the certificates' tests, written as a result file: age
// classes of people with one discipline each, the competition's texts as
// asked for.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace vivure::test {

struct CertificatePerson {
    std::string name;  // code page 850
    std::string firstName;
    int32_t time;  // hundredths; 0: no result, no place
    bool outOfCompetition = false;
};

struct CompetitionTexts {
    std::string title = "Stadtmeisterschaft", organiser = "Kreisverband Nord", host = "Ortsgruppe Ufer",
                date = "3. Mai 1997", venue = "Hallenbad West", branch = "NORD";
};

using CertificateClasses = std::vector<std::pair<std::string, std::vector<CertificatePerson>>>;

// The file "wettkampf.erg" in dir.
std::string WriteCertificateCompetition(const TempDir& dir, const CertificateClasses& classes, bool individual = true,
                                        const CompetitionTexts& texts = {});

}  // namespace vivure::test
