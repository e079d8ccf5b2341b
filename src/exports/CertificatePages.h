#pragma once
// A template split into layers in the order it is drawn: the parts that are
// the same on every certificate (drawn once, the PDF keeps one copy of them
// and of their pictures) and the texts of each certificate between them,
// each set by Pango where it sets it as librsvg does, the others drawn by
// librsvg from a document of just them. A template whose texts sit in groups
// that blend or filter them as a whole is one layer drawn for each
// certificate.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exports/CertificateFields.h"
#include "exports/CertificatePlaceholders.h"
#include "exports/SvgDocument.h"

namespace vivure {

class Competition;

struct PagePiece {
    std::string literal;              // written as it is
    std::optional<Placeholder> slot;  // then the value of this
    int fit = -1;                     // or the transform attribute of this fit of the layer
    int inFit = -1;                   // the fit whose text holds the slot
};

// A text with a placeholder in a layer librsvg draws: measured by its id,
// and narrowed where it is too wide for its field.
struct LayerFit {
    int text = -1;
    std::string id;
    std::string transform;  // its own transform attribute, empty for none
    TextPlace place;
    std::optional<Box> field;  // its data-feld in the root's user space
};

enum class LayerKind { kShared, kEachCertificate, kPangoText };

struct PageLayer {
    LayerKind kind = LayerKind::kShared;
    std::vector<PagePiece> pieces;  // its SVG document, or the characters of a Pango text
    std::vector<LayerFit> fits;
    int text = -1;  // the text element of a Pango text
};

// The texts of each certificate, when the template's parts can be drawn
// apart; none otherwise.
std::vector<int> TextsOfEachCertificate(const SvgDocument& document, const Competition& competition);

std::vector<PageLayer> PlanPageLayers(const SvgDocument& document, const Competition& competition,
                                      const std::set<int>& pangoTexts);

// The layer for one certificate (none for a shared layer): a document with
// its values escaped and each fit narrowed by its factor (1 or none: as the
// template has it), or a Pango text's characters.
std::string LayerText(const PageLayer& layer, const CertificateSubject* subject, const std::vector<double>& factors,
                      const std::vector<std::string>& gridKeys);
// The values a fit's text holds for one certificate: texts of the same
// values are as wide.
std::string FitValues(const PageLayer& layer, std::size_t fit, const CertificateSubject* subject,
                      const std::vector<std::string>& gridKeys);

}  // namespace vivure
