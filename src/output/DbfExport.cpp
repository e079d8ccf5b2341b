/*
 * Writes one table record per participant, age class by age class, with columns chosen by whether
 * the competition is individual. The writer puts out its header when constructed, so the field
 * list must be complete before then; Finish comes last because the record count is known only
 * after the loops.
 */
#include "output/DbfExport.h"

#include <vector>

#include "model/Competition.h"
#include "output/DbfWriter.h"
#include "output/ExportColumns.h"

namespace vivure {

void ExportDbf(const Competition& competition, Stream& stream) {
    const bool individual = competition.IsIndividual();
    std::vector<DbfField> fields;
    for (std::size_t c = 0; c < kExportColumnCount; ++c) {
        const ExportField field = ExportFieldAt(c, individual);
        fields.push_back({field.name, field.type, field.length, field.decimals});
    }
    DbfWriter writer(stream, fields);

    ExportRow texts;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i) {
            writer.ClearRecord();
            texts.Fill(*ageClass.ParticipantAt(i), individual);
            // A column without a text keeps the zero bytes from ClearRecord.
            for (std::size_t c = 0; c < kExportColumnCount; ++c)
                if (texts.Has(c)) writer.SetField(static_cast<int>(c), texts.Text(c));
            writer.WriteRecord();
        }
    }
    writer.Finish();
}

}  // namespace vivure
