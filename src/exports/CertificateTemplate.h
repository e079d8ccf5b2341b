#pragma once
// The template of the certificates: an SVG file, checked before anything is
// drawn from it. Its texts may hold placeholders (CertificatePlaceholders.h);
// it may refer only to itself and to pictures in its own folder, which are
// embedded (TemplateReferences.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exports/SvgDocument.h"

namespace vivure {

struct CheckedTemplate {
    // The template as the renderer gets it, self-contained; none on a problem.
    std::shared_ptr<const std::string> svg;
    // One line for the user, in UTF-8, about the template file.
    std::string problem;
};

// Reads and checks the file; folder: its own.
CheckedTemplate ReadCertificateTemplate(const std::string& path);
// The same for a template's text whose pictures lie in folder (empty: none).
CheckedTemplate CheckCertificateTemplate(std::string_view svg, const std::string& folder);
// The document of a checked template, or of the built-in one.
std::optional<SvgDocument> TemplateDocument(std::string_view svg, std::string& problem);

// Drawn on plain A4 paper when no template is given: every common field,
// the team's name in a team competition.
std::string_view BuiltInCertificateTemplate(bool individual);

}  // namespace vivure
