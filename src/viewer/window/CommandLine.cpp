/*
 * Scans the words in order and lets the first one that matches decide. The texts come back as
 * plain strings, built without any Qt object, for the caller to print.
 */
#include "viewer/window/CommandLine.h"

#include "viewer/window/ProgramInfo.h"

namespace vivure::viewer {

StartAction StartActionOf(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // "-- --help" stops here and gives Open, while "--help --" gives Help because that word
        // comes first.
        if (argument == "--") break;
        // Whole words are compared, so "--help=x" is no match and the scan goes on.
        if (argument == "-h" || argument == "--help") return StartAction::Help;
        if (argument == "--version") return StartAction::Version;
    }
    return StartAction::Open;
}

std::string ViewerHelpText() {
    return "Aufruf: vivure [OPTIONEN] [DATEI]\n"
           "\n"
           "Zeigt die Ergebnisdatei DATEI eines Rettungssport-Wettkampfs (.ERG, jede bekannte Version)\n"
           "mit Punkten, Plätzen und Bestwerten und speichert sie als Ergebnisdatei oder exportiert sie.\n"
           "Ohne DATEI, oder wenn es sie nicht gibt, erscheint ein neuer Wettkampf <unbenannt> mit den\n"
           "voreingestellten Altersklassen.\n"
           "\n"
           "  -h, --help                diese Hilfe\n"
           "  --version                 Programmversion\n"
           "  --                        Ende der Optionen (für Dateinamen, die mit - beginnen)\n"
           "\n"
           "Die Optionen von Qt, etwa -platform NAME oder -style NAME, gelten ebenfalls.\n";
}

// Starting from a std::string makes each + join text; bare character pointers cannot be added.
std::string ViewerVersionText() { return std::string("vivure ") + kVersion + "\n"; }

}  // namespace vivure::viewer
