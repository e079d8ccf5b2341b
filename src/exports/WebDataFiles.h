#pragma once
// The data files of the results web site, which its pages (and anything
// else that follows the site) read while it is live: per age class its
// table ("ak-12w.json"), the newest results ("neueste.json") and the
// version file ("stand.json") that names the version and every age
// class's hash and counts. Their layout is in docs/web-site.md.
#include <string>
#include <vector>

#include "output/WebSiteOptions.h"

namespace vivure {

class AgeClass;
struct AgeClassContent;
struct SiteContent;

namespace site_file {
constexpr const char* kVersion = "stand.json";
constexpr const char* kNewest = "neueste.json";
constexpr const char* kDataExtension = ".json";
}  // namespace site_file

// Sets the content's data and its hash, which covers everything in it but the hash itself.
void MakeAgeClassData(AgeClassContent& content, const AgeClass& ageClass);
std::string NewestDataOf(const std::vector<NewestResult>& newest);
std::string VersionFileOf(const SiteContent& content);

}  // namespace vivure
