#include "exports/CsvExport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "exports/CellValue.h"
#include "exports/CsvWriter.h"
#include "exports/ExportText.h"
#include "foundation/RaceTimeText.h"
#include "foundation/Stream.h"
#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kAgeClassHeading = "Altersklasse";
constexpr const char* kHundredthsHeading = " (1/100 s)";

bool IsTimeKey(const std::string& key) { return key.rfind("ZEIT", 0) == 0; }

// A column of the table as one age class fills it: looked up once per class.
struct ClassColumn {
    CellColumn column;
    bool own = false;   // the class has it; else its cells stay empty
    bool time = false;  // followed by a column of the time in hundredths
};

std::vector<ClassColumn> ClassColumns(const std::vector<std::string>& keys, const AgeClass& ageClass, bool individual) {
    const std::vector<std::string> ownKeys = GridColumnKeys(ageClass, individual);
    std::vector<ClassColumn> columns;
    columns.reserve(keys.size());
    for (const std::string& key : keys)
        columns.push_back(
            {CellColumnOfKey(key), std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end(), IsTimeKey(key)});
    return columns;
}

// The grid's text of the time with a point, also for a negative time of a
// damaged file, then the hundredths.
void WriteTime(CsvWriter& csv, int32_t time) {
    char text[kRaceTimeTextLength];
    char* const end = PutRaceTimeText(text, time);
    std::replace(text, end, ',', '.');
    csv.Field({text, static_cast<std::size_t>(end - text)});
    csv.Integer(time);
}

// Scratch holds the UTF-8 of a text cell, its room reused.
void WriteValue(CsvWriter& csv, const CellValue& value, std::string& scratch) {
    switch (value.kind) {
        case CellKind::kEmpty: csv.Field(""); break;
        case CellKind::kText:
            if (ExportsAsItIs(value.text)) {
                csv.TextField(value.text);
            } else {
                scratch.clear();
                AppendExportText(scratch, value.text);
                csv.TextField(scratch);
            }
            break;
        case CellKind::kPlace:
        case CellKind::kWhole: csv.Integer(value.number); break;
        case CellKind::kHundredths: csv.Hundredths(value.number); break;
        // Only the time columns hold times, and WriteTime writes those.
        case CellKind::kTime: csv.Field(value.text); break;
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

    CsvWriter csv(stream);
    csv.Raw(kByteOrderMark);
    csv.Field(kAgeClassHeading);
    for (const std::string& key : keys) {
        csv.Field(HeadingText(key));
        if (IsTimeKey(key)) csv.Field(HeadingText(key) + kHundredthsHeading);
    }
    csv.EndRecord();

    CellValue value;
    std::string scratch;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const std::vector<ClassColumn> columns = ClassColumns(keys, ageClass, individual);
        const std::string ageClassName = ExportText(ageClass.Name());
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& participant = *ageClass.ParticipantAt(i);
            csv.TextField(ageClassName);
            for (const ClassColumn& column : columns) {
                if (!column.own) {
                    csv.Field("");
                    if (column.time) csv.Field("");
                    continue;
                }
                if (column.time) {
                    if (HasResultTime(participant, column.column.discipline)) {
                        WriteTime(csv, participant.Time(column.column.discipline));
                    } else {
                        csv.Field("");
                        csv.Field("");
                    }
                } else {
                    FillParticipantCellValue(value, participant, column.column);
                    WriteValue(csv, value, scratch);
                }
            }
            csv.EndRecord();
        }
    }
    csv.Finish();
    return true;
}

}  // namespace vivure
