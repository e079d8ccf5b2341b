#pragma once
// A QR code on a page of the results web site: an inline SVG (the security
// policy lets the page load no picture) with its address as text beside it.
#include <string>
#include <string_view>

namespace vivure {

enum class QrShown {
    kAlways,     // the overview: on the screen and on paper
    kPrintOnly,  // the other pages: in their print style only
};

// Empty when no code could be made. address: checked (IsSiteAddress) and
// not yet escaped.
std::string QrFigure(std::string_view address, QrShown shown);
// The SVG alone, labelled for screen readers.
std::string QrSvg(std::string_view address);

}  // namespace vivure
