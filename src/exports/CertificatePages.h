#pragma once
// A template split into layers in the order it is drawn: the parts that are
// the same on every certificate (drawn once, the PDF keeps one copy of them
// and of their pictures) and the texts of each certificate between them.
// A template whose texts sit in groups that blend or filter them as a whole
// is one layer drawn for each certificate.
#include <optional>
#include <string>
#include <vector>

#include "exports/CertificatePlaceholders.h"
#include "exports/SvgDocument.h"

namespace vivure {

class Competition;

struct PagePiece {
    std::string literal;              // written as it is
    std::optional<Placeholder> slot;  // or the value of this, escaped
};

struct PageLayer {
    bool perCertificate = false;
    std::string svg;                // a layer the same on every page
    std::vector<PagePiece> pieces;  // a layer of each certificate
};

std::vector<PageLayer> PlanPageLayers(const SvgDocument& document, const Competition& competition);

// The layer of one certificate as an SVG document.
std::string LayerSvg(const PageLayer& layer, const CertificateSubject& subject);

}  // namespace vivure
