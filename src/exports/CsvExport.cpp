#include "exports/CsvExport.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "exports/CellValue.h"
#include "exports/CsvWriter.h"
#include "exports/ExportText.h"
#include "exports/GridColumns.h"
#include "foundation/Stream.h"
#include "model/Competition.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kAgeClassHeading = "Altersklasse";
constexpr const char* kHundredthsHeading = " (1/100 s)";

bool IsTimeKey(const std::string& key) { return key.rfind("ZEIT", 0) == 0; }

std::string DecimalText(int64_t hundredths) {
    const int64_t whole = std::llabs(hundredths / 100);
    const int64_t fraction = std::llabs(hundredths % 100);
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(whole) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

std::string WithDecimalPoint(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

void WriteValue(CsvWriter& csv, const CellValue& value) {
    switch (value.kind) {
        case CellKind::kEmpty: csv.Field(""); break;
        case CellKind::kText: csv.TextField(ExportText(value.text)); break;
        case CellKind::kPlace:
        case CellKind::kWhole: csv.Field(std::to_string(value.number)); break;
        case CellKind::kHundredths: csv.Field(DecimalText(value.number)); break;
        case CellKind::kTime: csv.Field(WithDecimalPoint(value.text)); break;
    }
}

}  // namespace

bool ExportCsv(const Competition& competition, Stream& stream) {
    const bool individual = competition.IsIndividual();
    // The grid's columns of the widest age class; a class without a
    // discipline or without HLW leaves those cells empty.
    int disciplines = 0;
    bool withHlw = false;
    for (int a = 0; a < competition.Count(); ++a) {
        disciplines = std::max(disciplines, competition.AgeClassAt(a)->UsedDisciplineCount());
        withHlw = withHlw || competition.AgeClassAt(a)->HasHlw();
    }
    const std::vector<std::string> keys = GridColumnKeys(individual, disciplines, withHlw);

    std::string out = kByteOrderMark;
    CsvWriter csv(out);
    csv.Field(kAgeClassHeading);
    for (const std::string& key : keys) {
        csv.Field(HeadingText(key));
        if (IsTimeKey(key)) csv.Field(HeadingText(key) + kHundredthsHeading);
    }
    csv.EndRecord();

    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const std::vector<std::string> ownKeys = GridColumnKeys(ageClass, individual);
        const std::string ageClassName = ExportText(ageClass.Name());
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& participant = *ageClass.ParticipantAt(i);
            csv.TextField(ageClassName);
            for (const std::string& key : keys) {
                const bool own = std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end();
                const CellValue value = own ? ParticipantCellValue(participant, key) : CellValue{};
                // A negative time of a damaged file keeps its text, with the point.
                if (IsTimeKey(key) && value.kind == CellKind::kText)
                    csv.Field(WithDecimalPoint(value.text));
                else
                    WriteValue(csv, value);
                if (IsTimeKey(key)) csv.Field(own ? std::to_string(value.number) : "");
            }
            csv.EndRecord();
        }
    }
    stream.Write(out.data(), out.size());
    return true;
}

}  // namespace vivure
