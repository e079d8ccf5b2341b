#pragma once
// The placeholders a certificate template may hold ("{Name}") and the text
// each one stands for: the grid's cell texts and the competition's data,
// in UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

class AgeClass;
class Competition;
class Participant;

// What a placeholder's value depends on: the same on every certificate, or
// its own on each.
enum class PlaceholderScope { kCompetition, kCertificate };

struct Placeholder {
    int index = 0;       // into the table
    int discipline = 0;  // 1 .. 5 for the numbered ones
    PlaceholderScope scope = PlaceholderScope::kCompetition;
};

// The placeholder of a name between the braces ("Zeit2"), or none.
std::optional<Placeholder> PlaceholderNamed(std::string_view name);

// One certificate: a participant (or team) of an age class.
struct CertificateSubject {
    const Competition* competition = nullptr;
    const AgeClass* ageClass = nullptr;
    const Participant* participant = nullptr;
};

// The value as the grid shows it, in UTF-8; characters XML does not allow
// become "?". A value the competition's kind or the class has no column
// for is empty.
// gridKeys: the column keys of the subject's age class (SubjectGridKeys),
// the same for all of its certificates.
std::string PlaceholderValue(const Placeholder& placeholder, const CertificateSubject& subject,
                             const std::vector<std::string>& gridKeys);
std::vector<std::string> SubjectGridKeys(const CertificateSubject& subject);
// The competition's values only: for a placeholder of kCompetition scope.
std::string CompetitionValue(const Placeholder& placeholder, const Competition& competition);

// Calls found(start, length, name) for every "{Name}" in text, a name of
// letters and digits that begins with a letter.
template <typename Found>
void ForEachPlaceholder(std::string_view text, Found found) {
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (end >= text.size() || !letter(text[end])) continue;
        while (end < text.size() && (letter(text[end]) || (text[end] >= '0' && text[end] <= '9'))) ++end;
        if (end < text.size() && text[end] == '}') found(open, end + 1 - open, text.substr(open + 1, end - open - 1));
    }
}

}  // namespace vivure
