/*
 * Looks up the name between the braces in a fixed table and turns the row found into UTF-8 text.
 * PlaceholderNamed hands back the row's index with the discipline number and the scope, and the
 * value functions read the source again from the same table by that index. PlaceholderValue
 * settles what depends on the age class or the participant and passes the rest to
 * CompetitionValue. Cell values also need the column keys, which the caller gets from
 * SubjectGridKeys and hands in.
 */
#include "exports/CertificatePlaceholders.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/CodePage850.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Discipline.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

enum class Source { kCell, kTitle, kOrganiser, kHost, kDate, kVenue, kAgeClass, kDisciplineName };

// Two rows may share a name if they differ in numbered: "{Punkte}" reads the cell GESAMTPKT,
// "{Punkte3}" the cell PUNKTE3.
struct Entry {
    std::string_view name;
    Source source;
    std::string_view key;  // the grid's column key of a cell; numbered ones end with the discipline
    bool numbered;
};

// The names organisers type into their templates; docs/urkunden.md lists them.
constexpr std::array<Entry, 16> kPlaceholders = {{
    {"Name", Source::kCell, "NAME", false},
    {"Vorname", Source::kCell, "VORNAME", false},
    {"Mannschaft", Source::kCell, "MANNSCHAFT", false},
    {"Platz", Source::kCell, "PLATZ", false},
    {"Altersklasse", Source::kAgeClass, "", false},
    {"Jahrgang", Source::kCell, "JAHRGANG", false},
    {"Gliederung", Source::kCell, "GLIEDERUNG", false},
    {"Punkte", Source::kCell, "GESAMTPKT", false},
    {"Wettkampf", Source::kTitle, "", false},
    {"Veranstalter", Source::kOrganiser, "", false},
    {"Ausrichter", Source::kHost, "", false},
    {"Datum", Source::kDate, "", false},
    {"Ort", Source::kVenue, "", false},
    {"Disziplin", Source::kDisciplineName, "", true},
    {"Zeit", Source::kCell, "ZEIT", true},
    {"Punkte", Source::kCell, "PUNKTE", true},
}};

// The class name counts as kCertificate because a run can cover several age classes. A source
// added to the enum falls to kCompetition unless it gets a case here, and would then be treated as
// the same on every certificate.
PlaceholderScope ScopeOf(Source source) {
    switch (source) {
        case Source::kCell:
        case Source::kAgeClass:
        case Source::kDisciplineName: return PlaceholderScope::kCertificate;
        default: return PlaceholderScope::kCompetition;
    }
}

// A model text as text for XML: control characters would make the SVG void.
std::string XmlText(std::string_view cp850) {
    std::string text = Cp850ToUtf8(cp850);
    // Going byte by byte is fine in UTF-8, since the bytes of a multi-byte character are all 0x80
    // or above. Tabs and line breaks become "?" too. "&" and "<" stay as they are, so a document
    // needs the value escaped.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return text;
}

}  // namespace

std::optional<Placeholder> PlaceholderNamed(std::string_view name) {
    for (std::size_t i = 0; i < kPlaceholders.size(); ++i) {
        const Entry& entry = kPlaceholders[i];
        if (!entry.numbered && name == entry.name) return Placeholder{static_cast<int>(i), 0, ScopeOf(entry.source)};
        // Exactly one character may follow the row's name: "Zeit2" gives discipline 2, while
        // "Zeit", "Zeit0" and "Zeit12" find nothing.
        if (entry.numbered && name.size() == entry.name.size() + 1 && name.starts_with(entry.name)) {
            // A letter in last place gives a number outside the range and is turned down by the
            // next test.
            const int n = name.back() - '0';
            if (n >= 1 && n <= kDisciplineSlots) return Placeholder{static_cast<int>(i), n, ScopeOf(entry.source)};
        }
    }
    return std::nullopt;
}

std::string CompetitionValue(const Placeholder& placeholder, const Competition& competition) {
    // The index must come from PlaceholderNamed. A row that depends on the certificate gives an
    // empty text here.
    switch (kPlaceholders[static_cast<std::size_t>(placeholder.index)].source) {
        case Source::kTitle: return XmlText(competition.Title());
        case Source::kOrganiser: return XmlText(competition.Organiser());
        case Source::kHost: return XmlText(competition.Host());
        case Source::kDate: return XmlText(competition.DateText());
        case Source::kVenue: return XmlText(competition.Venue());
        default: return {};
    }
}

std::vector<std::string> SubjectGridKeys(const CertificateSubject& subject) {
    // Reads both the age class and the competition of the subject, so neither may be null; the
    // participant is not needed.
    return GridColumnKeys(*subject.ageClass, subject.competition->IsIndividual());
}

std::string PlaceholderValue(const Placeholder& placeholder, const CertificateSubject& subject,
                             const std::vector<std::string>& keys) {
    const Entry& entry = kPlaceholders[static_cast<std::size_t>(placeholder.index)];
    const AgeClass& ageClass = *subject.ageClass;
    switch (entry.source) {
        case Source::kAgeClass: return XmlText(ageClass.NameView());
        case Source::kDisciplineName:
            // In a class that uses three disciplines "{Disziplin4}" is empty, and the class is not
            // asked for a fourth.
            return placeholder.discipline <= ageClass.UsedDisciplineCount()
                       ? XmlText(ageClass.Discipline(placeholder.discipline).Name())
                       : std::string();
        case Source::kCell: {
            std::string key(entry.key);
            // ZEIT with discipline 2 becomes the key ZEIT2. One digit is enough only while there
            // are at most nine discipline slots.
            if (entry.numbered) key += static_cast<char>('0' + placeholder.discipline);
            // Only what the grid of this age class shows.
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) return {};
            return XmlText(ParticipantCellText(*subject.participant, key));
        }
        default: return CompetitionValue(placeholder, *subject.competition);
    }
}

}  // namespace vivure
