#pragma once
// The results web site written into memory, and what the tests of its
// pages and data files read from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "exports/WebSite.h"
#include "foundation/MemoryStream.h"

namespace vivure::test {

using Site = std::map<std::string, std::string>;

inline Site WriteSite(const Competition& competition, const WebSiteOptions& options = {}) {
    Site site;
    const bool written = ExportWebSite(
        competition,
        [&](const std::string& name, const std::function<bool(Stream&)>& content) {
            MemoryStream stream;
            if (!content(stream) || site.count(name) != 0) return false;
            site[name] = std::string(stream.Bytes().begin(), stream.Bytes().end());
            return true;
        },
        options);
    EXPECT_TRUE(written);
    return site;
}

inline nlohmann::json JsonOf(const Site& site, const std::string& name) {
    const auto found = site.find(name);
    if (found == site.end()) {
        ADD_FAILURE() << name << " is not in the site";
        return {};
    }
    return nlohmann::json::parse(found->second);
}

// An environment variable set for one case, then as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
        ::tzset();
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
        ::tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string Unescaped(std::string text) {
    static const std::pair<const char*, const char*> kReferences[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [reference, character] : kReferences)
        for (std::size_t at = 0; (at = text.find(reference, at)) != std::string::npos; ++at)
            text.replace(at, std::strlen(reference), character);
    return text;
}

}  // namespace vivure::test
