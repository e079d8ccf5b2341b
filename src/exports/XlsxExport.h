#pragma once
// The competition as an XLSX workbook: one sheet per age class, as the
// grid shows it but with typed numbers and times, and the medal table.
namespace vivure {

class Competition;
class Stream;

// The medal table must be prepared first (PrepareMedalTable). False when
// the workbook could not be made; nothing is written then.
bool ExportXlsx(const Competition& competition, Stream& stream);

}  // namespace vivure
