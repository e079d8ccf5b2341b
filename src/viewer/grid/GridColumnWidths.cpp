#include "viewer/grid/GridColumnWidths.h"

#include <algorithm>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

#include "output/CellTexts.h"

namespace vivure::viewer {
namespace {

// The text is drawn 2 pixels in; as much room is left after it.
constexpr int kTextMargins = 4;

}  // namespace

bool IsDesignGridFont(const QFont& font) {
    return QFontInfo(font).family().compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0;
}

int WidestTextOfKey(std::string_view key) {
    using V = CellColumn::Value;
    switch (CellColumnOfKey(key).value) {
        case V::kPlace: return 4;                             // "999."
        case V::kTotal: return 8;                             // "12345,67"
        case V::kBranch: return 6;                            // "Glied."
        case V::kYear: return 2;                              // "85", "Jg"
        case V::kName: return key == "MANNSCHAFT" ? 30 : 20;  // the record's room
        case V::kFirstName: return 20;
        case V::kTime: return 7;     // "1:23,45"
        case V::kPenalty: return 5;  // "disq.", "n.er."
        case V::kPoints: return 7;   // "1234,56"
        case V::kHeat:
        case V::kLane: return 5;  // "Lauf1", "Bahn1"
        case V::kHlw: return 5;   // "40,00", "n.er."
        case V::kNone: return 0;
    }
    return 0;
}

int GridColumnPixels(std::string_view key, int widthInCharacters, const QFont& font, bool designFont) {
    const int design = widthInCharacters * font.pointSize();
    if (designFont) return design;
    const int characters = std::max(widthInCharacters, WidestTextOfKey(key));
    if (characters == 0) return design;
    const QFontMetrics metrics(font);
    // The widest of the characters a cell shows, for a font that is not
    // quite fixed-pitch.
    const int advance = std::max({metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))),
                                  metrics.horizontalAdvance(QString(characters, QLatin1Char('W'))),
                                  metrics.horizontalAdvance(QString(characters, QChar(0xDC)))});
    return std::max(design, advance + kTextMargins);
}

}  // namespace vivure::viewer
