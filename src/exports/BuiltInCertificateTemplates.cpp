// The built-in certificate templates: A4 portrait, a thin frame and every
// common field, nothing that pre-printed paper would already carry.
#include <string_view>

#include "exports/CertificateTemplate.h"

namespace vivure {
namespace {

// Labels before values: the labels and the frame are drawn once for all
// pages, only the values of each certificate on its own page. The fields
// keep long values 7.5 mm inside the inner frame, and the names of
// organiser and host and the place and points in their halves.
constexpr std::string_view kHead = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 210 297">
  <defs>
    <rect id="feld-breit" x="22" y="22" width="166" height="253"/>
    <rect id="feld-veranstalter" x="22" y="240" width="76" height="14"/>
    <rect id="feld-ausrichter" x="112" y="240" width="76" height="14"/>
    <rect id="feld-platz" x="35" y="184" width="70" height="20"/>
    <rect id="feld-punkte" x="105" y="184" width="70" height="20"/>
  </defs>
  <g fill="none" stroke="#000000">
    <rect x="12" y="12" width="186" height="273" stroke-width="0.8"/>
    <rect x="14.5" y="14.5" width="181" height="268" stroke-width="0.3"/>
    <line x1="30" y1="255" x2="90" y2="255" stroke-width="0.3"/>
    <line x1="120" y1="255" x2="180" y2="255" stroke-width="0.3"/>
  </g>
  <g font-family="DejaVu Sans, sans-serif" fill="#000000" text-anchor="middle">
    <text x="105" y="52" font-size="17" font-weight="bold" letter-spacing="3">URKUNDE</text>
    <text x="105" y="72" font-size="6" font-weight="bold" data-feld="feld-breit">{Wettkampf}</text>
    <text x="105" y="81" font-size="5" data-feld="feld-breit">{Datum} in {Ort}</text>
    <text x="60" y="250" font-size="4" data-feld="feld-veranstalter">{Veranstalter}</text>
    <text x="150" y="250" font-size="4" data-feld="feld-ausrichter">{Ausrichter}</text>
    <text x="60" y="260" font-size="3.2">Veranstalter</text>
    <text x="150" y="260" font-size="3.2">Ausrichter</text>
    <text x="105" y="148" font-size="3.5" fill="#444444">Altersklasse</text>
    <text x="70" y="180" font-size="3.5" fill="#444444">Platz</text>
    <text x="140" y="180" font-size="3.5" fill="#444444">Punkte</text>
)svg";

constexpr std::string_view kIndividual =
    R"svg(    <text x="105" y="118" font-size="10" font-weight="bold" data-feld="feld-breit">{Vorname} {Name}</text>
    <text x="105" y="127" font-size="5" data-feld="feld-breit">{Gliederung}</text>
    <text x="105" y="156" font-size="5" data-feld="feld-breit">{Altersklasse}</text>
    <text x="105" y="164" font-size="4" data-feld="feld-breit">Jahrgang {Jahrgang}</text>
)svg";

constexpr std::string_view kTeam =
    R"svg(    <text x="105" y="118" font-size="10" font-weight="bold" data-feld="feld-breit">{Mannschaft}</text>
    <text x="105" y="127" font-size="5" data-feld="feld-breit">{Gliederung}</text>
    <text x="105" y="156" font-size="5" data-feld="feld-breit">{Altersklasse}</text>
)svg";

constexpr std::string_view kTail =
    R"svg(    <text x="70" y="198" font-size="16" font-weight="bold" data-feld="feld-platz">{Platz}</text>
    <text x="140" y="198" font-size="8" font-weight="bold" data-feld="feld-punkte">{Punkte}</text>
  </g>
</svg>
)svg";

std::string Joined(std::string_view middle) {
    std::string text(kHead);
    text += middle;
    text += kTail;
    return text;
}

}  // namespace

std::string_view BuiltInCertificateTemplate(bool individual) {
    static const std::string individualText = Joined(kIndividual);
    static const std::string teamText = Joined(kTeam);
    return individual ? individualText : teamText;
}

}  // namespace vivure
