/*
 * Walks the age classes and their participants in the competition's own order and collects a
 * subject for each one that passes the options. Chosen decides on the class; points, competition
 * status and place then decide on the participant. NoCertificatesText reads the same options to
 * word an empty result, so a change to how they are understood belongs in both.
 */
#include "exports/CertificateSelection.h"

#include <algorithm>

#include "foundation/CodePage850.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Participant.h"

namespace vivure {
namespace {

// The first option that is set wins: all classes, then a position, then the names. The names are
// compared as CP850 text, and an empty list chooses no class.
bool Chosen(const Competition& competition, int position, const CertificateOptions& options) {
    if (options.AllAgeClasses) return true;
    if (options.AgeClassPosition >= 0) return position == options.AgeClassPosition;
    const std::string_view name = competition.AgeClassAt(position)->NameView();
    return std::find(options.AgeClassNames.begin(), options.AgeClassNames.end(), name) != options.AgeClassNames.end();
}

// Out of competition a participant has no place of its own: the one the
// points would have reached among those in competition.
int PlaceFor(const AgeClass& ageClass, const Participant& participant) {
    if (!participant.IsOutOfCompetition()) return participant.Place();
    int better = 0;
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& other = *ageClass.ParticipantAt(i);
        // Only a strictly higher total counts, so equal points share a place: against 900, 850 and
        // 800 points in competition, 850 out of competition gives place 2.
        if (!other.IsOutOfCompetition() && other.TotalPoints() > participant.TotalPoints()) ++better;
    }
    return better + 1;
}

}  // namespace

std::vector<CertificateSubject> SelectCertificates(const Competition& competition, const CertificateOptions& options) {
    std::vector<CertificateSubject> subjects;
    const bool ranged = options.PlaceFrom > 0 || options.PlaceTo > 0;
    for (int k = 0; k < competition.Count(); ++k) {
        if (!Chosen(competition, k, options)) continue;
        const AgeClass& ageClass = *competition.AgeClassAt(k);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& participant = *ageClass.ParticipantAt(i);
            if (participant.TotalPoints() <= 0) continue;
            if (participant.IsOutOfCompetition() && !options.WithOutOfCompetition) continue;
            if (ranged) {
                const int place = PlaceFor(ageClass, participant);
                // Zero leaves an end open: from 3 to 0 keeps place 3 and all after it, from 0 to 3
                // the first three places.
                if (place < options.PlaceFrom || (options.PlaceTo > 0 && place > options.PlaceTo)) continue;
            }
            // The subject holds bare pointers into the competition, which must outlive the list
            // and keep its classes and participants in place.
            subjects.push_back({&competition, &ageClass, &participant});
        }
    }
    return subjects;
}

std::string NoCertificatesText(const CertificateOptions& options) {
    std::string text = "keine Urkunden: kein Teilnehmer mit Platz";
    if (options.PlaceFrom > 0 || options.PlaceTo > 0) {
        text += " " + std::to_string(std::max(options.PlaceFrom, 1));
        // From 0 to 3 reads "1-3", from 4 to 0 reads "4-", and from 3 to 3 just "3".
        if (options.PlaceTo != options.PlaceFrom)
            text += "-" + (options.PlaceTo > 0 ? std::to_string(options.PlaceTo) : std::string());
    }
    // Names are listed only where Chosen would have gone by them.
    if (!options.AllAgeClasses && options.AgeClassPosition < 0 && !options.AgeClassNames.empty()) {
        text += " in ";
        for (std::size_t i = 0; i < options.AgeClassNames.size(); ++i)
            text += (i > 0 ? ", " : "") + Cp850ToUtf8(options.AgeClassNames[i]);
    }
    return text;
}

}  // namespace vivure
