#pragma once
// What the window says about its competition in words: the caption, the
// two title lines above the tab row and the grid's hint.
#include <QString>

namespace vivure {
class AgeClass;
class Competition;
}  // namespace vivure

namespace vivure::viewer {

// "LX Dateibetrachter - " and the name in lower case.
QString DocumentCaption(const QString& name);
// "title - Einzelwettbewerbe" or "title - Mannschaftswettbewerbe".
QString CompetitionTitleLine(const Competition& competition);
QString OrganiserLine(const Competition& competition);
// "Anzeige der Altersklasse NAME (FROM - TO)".
QString AgeClassHint(const AgeClass& ageClass);

}  // namespace vivure::viewer
