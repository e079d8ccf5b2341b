#include "exports/WebParticipantIds.h"

#include <unordered_set>

#include "foundation/ContentHash.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// A separator no text of the record holds.
constexpr char kBetweenTexts = '\x1F';

// A person by name, first name, birth date and branch; a team (whose name
// covers the first name's bytes) by its name, addition and branch.
std::string IdentityOf(const Participant& p, bool individual) {
    std::string identity(p.NameView());
    identity += kBetweenTexts;
    if (individual) {
        identity += p.FirstNameView();
        identity += kBetweenTexts;
        identity += p.BirthDateView();
    } else {
        identity += p.AdditionView();
    }
    identity += kBetweenTexts;
    identity += p.BranchCodeView();
    return identity;
}

}  // namespace

ParticipantIds::ParticipantIds(const Competition& competition) {
    const bool individual = competition.IsIndividual();
    std::unordered_set<std::string> taken;
    taken.reserve(static_cast<std::size_t>(competition.TotalParticipants()) * 2);
    ids_.resize(static_cast<std::size_t>(competition.Count()));
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        std::vector<std::string>& ids = ids_[static_cast<std::size_t>(a)];
        ids.reserve(static_cast<std::size_t>(ageClass.Count()));
        for (int i = 0; i < ageClass.Count(); ++i) {
            // Eight digits tell apart the few hundred participants a file holds;
            // two of the same identity become t…, t…-2 in display order.
            const std::string stem =
                "t" + ContentHashText(ContentHashOf(IdentityOf(*ageClass.ParticipantAt(i), individual))).substr(8);
            std::string id = stem;
            for (int n = 2; !taken.insert(id).second; ++n) id = stem + "-" + std::to_string(n);
            ids.push_back(std::move(id));
        }
    }
}

const std::string& ParticipantIds::Of(int ageClass, int participant) const {
    return ids_.at(static_cast<std::size_t>(ageClass)).at(static_cast<std::size_t>(participant));
}

}  // namespace vivure
