#pragma once
// The layers librsvg draws, each text with a placeholder narrowed to its
// field where its values make it too wide: measured in a first document of
// the layer, then drawn from a second one with the texts' factors. A text is
// measured once for each set of values it holds.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "exports/CertificatePages.h"
#include "exports/RsvgPainter.h"

namespace vivure {

class LayerDrawer {
public:
    LayerDrawer(const RsvgPainter& painter, const std::optional<Affine>& rootToPage)
        : painter_(painter), rootToPage_(rootToPage) {}

    // The layer's document parsed, its texts narrowed; none after a problem.
    std::unique_ptr<ParsedSvg> Parse(const PageLayer& layer, const CertificateSubject* subject,
                                     const std::vector<std::string>& gridKeys, std::string& problem);

private:
    using Key = std::tuple<const PageLayer*, std::size_t, std::string>;
    double Factor(const LayerFit& fit, const Box& pageInk) const;

    const RsvgPainter& painter_;
    const std::optional<Affine>& rootToPage_;
    std::map<Key, double> factors_;
};

}  // namespace vivure
