#pragma once
// The page of one discipline's heats: the heats in order, in each the lanes
// in order, each with participant, branch, age class, result and points,
// across every age class that swims the discipline.
#include <string>
#include <string_view>

namespace vivure {

class Competition;
struct HeatsContent;
struct SiteContent;

void AppendHeatsPage(std::string& out, const Competition& competition, const SiteContent& content,
                     const HeatsContent& heats, std::string_view qrFigure = {});

}  // namespace vivure
