/*
 * Finds which results differ from the previously published version and keeps the list of newest
 * ones at a fixed length. ChangedResults compares class by class, participant by participant and
 * discipline by discipline; NewestResultsOf puts such a list in front of the earlier one. Row r of
 * a class's table must belong to participant r of that class.
 */
#include "exports/WebNewestResults.h"

#include "exports/ExportText.h"
#include "exports/WebSiteContent.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// "Anna Müller" for a person, the name alone for a team.
std::string ParticipantName(const Participant& p, bool individual) {
    std::string name = individual ? ExportText(p.FirstNameView()) : std::string();
    const std::string last = ExportText(p.NameView());
    if (!name.empty() && !last.empty()) name += ' ';
    name += last;
    // Cuts blanks at both ends: "  Anna " has its first letter at 2 and its last at 5, which gives
    // 4 characters. A name of blanks alone gives an empty text.
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Null means that the version before had no such result. The pointer leads into previous and is
// valid only while that stays unchanged.
const std::string* PreviousResult(const PublishedVersion& previous, const std::string& id,
                                  const std::string& discipline) {
    const auto found = previous.results.find(id);
    if (found == previous.results.end()) return nullptr;
    for (const auto& [name, result] : found->second)
        if (name == discipline) return &result;
    return nullptr;
}

}  // namespace

std::vector<NewestResult> ChangedResults(const Competition& competition, const SiteContent& content,
                                         const PublishedVersion& previous) {
    std::vector<NewestResult> changes;
    for (std::size_t a = 0; a < content.classes.size(); ++a) {
        const AgeClassContent& ageClass = content.classes[a];
        // The same data as before: nothing of it changed.
        const auto before = previous.hashes.find(ageClass.id);
        if (before != previous.hashes.end() && before->second == ageClass.hash) continue;
        const std::vector<GroupColumns>& groups = ageClass.groups;
        for (std::size_t r = 0; r < ageClass.table.rows.size(); ++r) {
            const WebRow& row = ageClass.table.rows[r];
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const GroupResult now = ResultOfGroup(row, groups[g]);
                // A result that was taken back is not reported as news.
                if (now.result.empty()) continue;
                const std::string& discipline = ageClass.table.groups[g];
                const std::string* before = PreviousResult(previous, row.id, discipline);
                // Only the result is compared: new points for the same time make no entry.
                if (before != nullptr && *before == now.result) continue;
                const Participant& participant =
                    *competition.AgeClassAt(static_cast<int>(a))->ParticipantAt(static_cast<int>(r));
                changes.push_back({ParticipantName(participant, competition.IsIndividual()), ageClass.title,
                                   ageClass.page, discipline, std::string(now.result), std::string(now.points),
                                   content.timeText});
            }
        }
    }
    return changes;
}

std::vector<NewestResult> NewestResultsOf(std::vector<NewestResult> changes, const PublishedVersion* previous) {
    // With 3 changes and 10 earlier results, all 3 and the first 7 earlier ones remain. With 12
    // changes the first 10 in competition order remain and nothing earlier. Without a previous
    // version the changes stand alone.
    if (changes.size() > kNewestResultCount) changes.resize(kNewestResultCount);
    if (previous != nullptr)
        for (const NewestResult& result : previous->newest) {
            if (changes.size() >= kNewestResultCount) break;
            changes.push_back(result);
        }
    return changes;
}

}  // namespace vivure
