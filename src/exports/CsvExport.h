#pragma once
// All participants of a competition as one CSV table for spreadsheets and
// scripts: UTF-8 with a byte-order mark, commas, decimal points.
namespace vivure {

class Competition;
class Stream;

bool ExportCsv(const Competition& competition, Stream& stream);

}  // namespace vivure
