#include "exports/WebSiteContent.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "exports/WebAgeClassPage.h"
#include "exports/WebAgeClassTable.h"
#include "exports/WebDataFiles.h"
#include "exports/WebNewestResults.h"
#include "exports/WebPageNames.h"
#include "exports/WebPublishedVersion.h"
#include "exports/WebTimestamp.h"
#include "foundation/ContentHash.h"
#include "model/Branch.h"
#include "model/Competition.h"
#include "model/MedalTable.h"

namespace vivure {
namespace {

// The longest pause between two questions of a page: an hour.
constexpr int kLongestRefresh = 3600;

std::string UtcText(std::time_t time) {
    std::tm utc{};
    if (::gmtime_r(&time, &utc) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A discipline of that name in any age class: its heats are one page.
void AddHeats(SiteContent& content, const Competition& competition, PageNamer& names) {
    std::map<std::string, std::size_t> byName;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
            const std::string name = DisciplineTitle(ageClass, n);
            auto [at, added] = byName.emplace(name, content.heats.size());
            if (added) content.heats.push_back({name, names.Take("laeufe", ageClass.Discipline(n).Name()), {}});
            content.heats[at->second].slots.emplace_back(a, n);
        }
    }
}

// What a change anywhere on the site changes: the data of every age class,
// the newest results, and the competition's own texts on the overview.
std::string VersionOf(const Competition& competition, const SiteContent& content) {
    uint64_t hash = kContentHashStart;
    for (const AgeClassContent& c : content.classes) hash = ContentHashOf(c.data, hash);
    hash = ContentHashOf(content.newestData, hash);
    for (const std::string& text : {competition.Title(), competition.Organiser(), competition.Host(),
                                    competition.DateText(), competition.Venue()})
        hash = ContentHashOf(text + '\x1F', hash);
    return ContentHashText(ContentHashOf(competition.IsIndividual() ? "1" : "0", hash));
}

}  // namespace

SiteContent::SiteContent(const Competition& competition, std::unique_ptr<BranchCollection> medals, PageNamer& names)
    : medalTable(std::move(medals)), branches(competition, *medalTable, names), ids(competition) {}

std::unique_ptr<SiteContent> SiteContentOf(const Competition& competition, const WebSiteOptions& options) {
    PageNamer names;
    // The age classes' names first: they stay what they were before the other pages came.
    std::vector<std::string> pages;
    for (int a = 0; a < competition.Count(); ++a)
        pages.push_back(names.Take(PageStemOf(competition.AgeClassAt(a)->Name())));
    auto content = std::make_unique<SiteContent>(competition, MedalTableOf(competition), names);
    content->time = SiteTime();
    content->timeText = UtcText(content->time);
    content->standText = StandText(content->time);
    content->live = options.Live;
    content->refreshSeconds = options.Live ? std::clamp(options.RefreshSeconds, 0, kLongestRefresh) : 0;

    const bool individual = competition.IsIndividual();
    content->published = std::make_shared<PublishedVersion>();
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        AgeClassContent& c = content->classes.emplace_back();
        c.page = pages[static_cast<std::size_t>(a)];
        c.id = StemOfPage(c.page);
        c.title = AgeClassTitle(ageClass, a);
        c.table = AgeClassTable({ageClass, a, individual, content->ids, content->branches}, c.title);
        c.counted = CountedParticipants(ageClass);
        c.participants = ageClass.Count();
        MakeAgeClassData(c, ageClass);
        AddPublishedResults(*content->published, c.table);
    }
    AddHeats(*content, competition, names);

    const PublishedVersion* previous = options.Previous.get();
    std::vector<NewestResult> changes;
    if (previous != nullptr) changes = ChangedResults(competition, *content, *previous);
    content->published->newest = NewestResultsOf(std::move(changes), previous);
    content->newestData = NewestDataOf(content->published->newest);
    content->version = VersionOf(competition, *content);
    return content;
}

}  // namespace vivure
