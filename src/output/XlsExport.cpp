/*
 * Turns a competition into a single sheet: row 0 takes the column names, and each participant then
 * gets the next row, whatever the age class.
 */
#include "output/XlsExport.h"

#include "model/Competition.h"
#include "output/ExportColumns.h"
#include "output/XlsWriter.h"

namespace vivure {

void ExportXls(const Competition& competition, Stream& stream) {
    const bool individual = competition.IsIndividual();
    XlsWriter writer(stream);
    for (std::size_t c = 0; c < kExportColumnCount; ++c)
        writer.WriteLabel(0, static_cast<uint16_t>(c), ExportFieldAt(c, individual).name);

    // Rows run on across the age classes, without a gap or a heading.
    uint32_t row = 0;
    ExportRow texts;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i) {
            ++row;
            texts.Fill(*ageClass.ParticipantAt(i), individual);
            // A field without text gets no record at all, so its cell stays absent.
            for (std::size_t c = 0; c < kExportColumnCount; ++c)
                if (texts.Has(c))
                    writer.WriteLabel(static_cast<uint16_t>(row), static_cast<uint16_t>(c), texts.Text(c));
        }
    }
    // Labels still waiting in the writer's block reach the stream only here.
    writer.Finish();
}

}  // namespace vivure
