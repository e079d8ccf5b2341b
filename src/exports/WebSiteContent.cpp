#include "exports/WebSiteContent.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "exports/WebAgeClassPage.h"
#include "exports/WebAgeClassTable.h"
#include "exports/WebDataFiles.h"
#include "exports/WebNewestResults.h"
#include "exports/WebPageNames.h"
#include "exports/WebPublishedVersion.h"
#include "exports/WebTimestamp.h"
#include "foundation/CodePage850.h"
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

bool HasHeats(const AgeClass& ageClass, int discipline) {
    for (int i = 0; i < ageClass.Count(); ++i)
        if (ageClass.ParticipantAt(i)->Heat(discipline) > 0) return true;
    return false;
}

// A discipline of that name in any age class: its heats are one page, once
// a start in it has a heat.
void AddHeats(SiteContent& content, const Competition& competition, PageNamer& names) {
    std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> disciplines;
    std::map<std::string, std::size_t> byName;
    std::set<std::string> withHeats;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
            const std::string name = DisciplineTitle(ageClass, n);
            auto [at, added] = byName.emplace(name, disciplines.size());
            if (added) disciplines.emplace_back(name, std::vector<std::pair<int, int>>{});
            disciplines[at->second].second.emplace_back(a, n);
            if (HasHeats(ageClass, n)) withHeats.insert(name);
        }
    }
    for (auto& [name, slots] : disciplines)
        // The page is named as its heading reads: "Disziplin 2" for a discipline without a name.
        if (withHeats.count(name) != 0)
            content.heats.push_back({name, names.Take("laeufe", Utf8ToCp850(name)), std::move(slots)});
}

// What a change anywhere on the site changes: the data of every age class,
// the newest results, and the competition's own texts on the overview.
std::string VersionOf(const Competition& competition, const SiteContent& content) {
    uint64_t hash = kContentHashStart;
    // Each age class's data by its hash, which covers it.
    for (const AgeClassContent& c : content.classes) hash = ContentHashOf(c.id + ':' + c.hash + '\x1F', hash);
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
        c.groups = GroupColumnsOf(c.table);
        c.counted = CountedParticipants(ageClass);
        c.participants = ageClass.Count();
        MakeAgeClassData(c, ageClass);
        // The results of every participant, for whoever keeps this version to compare the next with.
        if (options.Written) AddPublishedResults(*content->published, c.table);
        content->published->hashes[c.id] = c.hash;
    }
    AddHeats(*content, competition, names);

    // The version before: handed over, or read from its files, of those only
    // the age classes whose data changed.
    std::shared_ptr<const PublishedVersion> read;
    if (!options.Previous && options.PreviousFiles) {
        std::map<std::string, std::string> now;
        for (const AgeClassContent& c : content->classes) now[c.id] = c.hash;
        read = ReadPublishedVersion(options.PreviousFiles, [&now](const std::string& id, const std::string& hash) {
            const auto found = now.find(id);
            return found == now.end() || found->second != hash;
        });
    }
    const PublishedVersion* previous = options.Previous ? options.Previous.get() : read.get();
    std::vector<NewestResult> changes;
    if (previous != nullptr) changes = ChangedResults(competition, *content, *previous);
    content->published->newest = NewestResultsOf(std::move(changes), previous);
    content->newestData = NewestDataOf(content->published->newest);
    content->version = VersionOf(competition, *content);
    return content;
}

PageFrame LiveFrameOf(const SiteContent& content, std::string title) {
    PageFrame frame;
    frame.title = std::move(title);
    frame.withBackLink = true;
    frame.version = content.version;
    frame.time = content.timeText;
    frame.refreshSeconds = content.refreshSeconds;
    frame.follows.assign(1, '*');  // any change: also a participant new to the page
    return frame;
}

std::string FollowedClasses(const SiteContent& content, const std::vector<int>& classes) {
    std::string follows;
    for (const int a : classes) {
        const AgeClassContent& c = content.classes[static_cast<std::size_t>(a)];
        if (!follows.empty()) follows += ' ';
        follows.append(c.id).append(1, ':').append(c.hash);
    }
    return follows;
}

}  // namespace vivure
