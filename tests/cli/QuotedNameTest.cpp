#include <gtest/gtest.h>

#include "cli/QuotedName.h"

namespace vivure {
namespace {

TEST(QuotedName, OnlyNamesThatWouldNotReadPlainlyAreQuoted) {
    struct Case {
        std::string name;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"wk.erg", "wk.erg"},
        {"Ergebnisse 1997/wk's \"beste\".erg", "Ergebnisse 1997/wk's \"beste\".erg"},
        {"gr\xC3\xBCn/\xE2\x80\x9E"
         "a\xE2\x80\x9C/\xF0\x9F\x8F\x8A",
         "gr\xC3\xBCn/\xE2\x80\x9E"
         "a\xE2\x80\x9C/\xF0\x9F\x8F\x8A"},
        {"", ""},
        // A newline would start a message line of its own.
        {"a\nb", "'a'$'\\n''b'"},
        {"\nb", "$'\\n''b'"},
        {"a\n", "'a'$'\\n'"},
        {"a\r\n\tb", "'a'$'\\r\\n\\t''b'"},
        // The terminal's escape, DEL and a C1 control (U+0085, valid UTF-8) act instead of showing.
        {"\x1B[2Jx", "$'\\033''[2Jx'"},
        {"a\x7F", "'a'$'\\177'"},
        {"a\xC2\x85", "'a'$'\\302\\205'"},
        // Bytes that are no UTF-8: stray, cut short, overlong, a surrogate, beyond U+10FFFF.
        {"gr\xFCn", "'gr'$'\\374''n'"},
        {"a\xC3", "'a'$'\\303'"},
        {"\xE2\x80x", "$'\\342\\200''x'"},
        {"\xC0\xAF", "$'\\300\\257'"},
        {"\xED\xA0\x80", "$'\\355\\240\\200'"},
        {"\xF4\x90\x80\x80", "$'\\364\\220\\200\\200'"},
        // Quotes inside a quoted name are closed around.
        {"it's\n", "'it'\\''s'$'\\n'"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedName(c.name), c.quoted) << c.name;
}

}  // namespace
}  // namespace vivure
