#pragma once
// The whole competition as JSON, as the model holds it after recomputation,
// for results web pages and apps; docs/vivure-results.schema.json describes it.
namespace vivure {

class Competition;
class Stream;

// The medal table must be prepared first (PrepareMedalTable).
bool ExportJson(const Competition& competition, Stream& stream);

}  // namespace vivure
