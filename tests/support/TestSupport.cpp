/*
 * Gives tests whole-file reading and writing, a scratch folder and a record of reported messages.
 * The folder and the message hook are set up by a constructor and given up by the matching
 * destructor.
 */
#include "support/TestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include "foundation/Hooks.h"

namespace vivure::test {

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir() {
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("vivure-test-" + std::to_string(device()));
        // Returns false when the folder already exists, so a name in use leads to another attempt
        // and is never shared.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

MessageCapture::MessageCapture() {
    // The hook holds this object's address. Text and detail of one message share an index.
    SetDetailedMessageHook([this](const std::string& text, const std::string& detail) {
        messages_.push_back(text);
        details_.push_back(detail);
    });
}

MessageCapture::~MessageCapture() { SetMessageHook(nullptr); }

}  // namespace vivure::test
