/*
 * Parses a layer in one or two passes: first with its texts at full size, to measure them, then
 * with the factors found where a text is too wide. Factors are kept by layer, fit and values, so
 * once all of them are known only the final document is parsed. The key holds the layer's address,
 * so layers must stay in place while the drawer is in use.
 */
#include "exports/CertificateLayerDrawer.h"

#include <algorithm>

#include "exports/CertificateFields.h"

namespace vivure {

std::unique_ptr<ParsedSvg> LayerDrawer::Parse(const PageLayer& layer, const CertificateSubject* subject,
                                              const std::vector<std::string>& gridKeys, std::string& problem) {
    if (layer.fits.empty() || !rootToPage_) return painter_.Parse(LayerText(layer, subject, {}, gridKeys), problem);
    std::vector<double> factors(layer.fits.size(), 1);
    std::unique_ptr<ParsedSvg> whole;
    for (std::size_t fit = 0; fit < layer.fits.size(); ++fit) {
        const Key key{&layer, fit, FitValues(layer, fit, subject, gridKeys)};
        const auto known = factors_.find(key);
        if (known != factors_.end()) {
            factors[fit] = known->second;
            continue;
        }
        if (!whole && !(whole = painter_.Parse(LayerText(layer, subject, {}, gridKeys), problem))) return nullptr;
        const std::optional<Box> ink = painter_.Measure(*whole, layer.fits[fit].id);
        factors[fit] = factors_[key] = ink ? Factor(layer.fits[fit], *ink) : 1;
    }
    // When nothing shrinks, the document parsed for measuring is already the final one and is
    // handed on.
    if (std::all_of(factors.begin(), factors.end(), [](double factor) { return !(factor < 1); }))
        return whole ? std::move(whole) : painter_.Parse(LayerText(layer, subject, {}, gridKeys), problem);
    return painter_.Parse(LayerText(layer, subject, factors, gridKeys), problem);
}

double LayerDrawer::Factor(const LayerFit& fit, const Box& pageInk) const {
    const Affine toPage = *rootToPage_ * fit.place.transform;
    const std::optional<Affine> fromPage = toPage.Inverse();
    const std::optional<Affine> fromRoot = fit.place.transform.Inverse();
    // Ink comes in page coordinates, a named field in the root's. Both are carried back into the
    // text's user space, where its anchor is given; without an inverse the text keeps its size.
    if (!fromPage || !fromRoot) return 1;
    const Box field = fit.field ? Carried(*fromRoot, *fit.field)
                                : Carried(*fromPage, PageField(painter_.Width(), painter_.Height()));
    return ShrinkFactor(Carried(*fromPage, pageInk), fit.place.x, field);
}

}  // namespace vivure
