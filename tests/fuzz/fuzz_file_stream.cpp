// The file stream against the memory stream as its model: a random sequence
// of reads, writes, seeks and size, position and flush requests on a file
// opened for reading and writing must give the same bytes, statuses,
// results and failure flag as on the memory stream, and the file must
// hold the model's bytes after the close, also read back by a stream
// opened for reading alone. The writes cross the stream's buffer size.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzInput.h"
#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"

namespace {

using vivure::FileStream;
using vivure::MemoryStream;
using vivure::Stream;

// Positions stay within a few buffers of the start, so that the model's
// memory stays small.
constexpr int32_t kFarthest = 3 * FileStream::kBufferSize;
constexpr int kMostOperations = 200;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckSame(Stream& file, Stream& model) {
    Check(file.GetStatus() == model.GetStatus());
    Check(file.HasFailed() == model.HasFailed());
}

std::vector<uint8_t> Pattern(std::size_t count, uint8_t seed) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

// A count up to a few buffers: mostly small, as the writers' records are.
std::size_t CountOf(vivure::fuzz::FuzzInput& in) {
    const uint16_t word = in.Word();
    switch (word & 3) {
        case 0: return word >> 12;
        case 1: return word >> 8;
        case 2: return word >> 2;
        default: return static_cast<std::size_t>(word >> 2) * 12;
    }
}

int32_t PositionOf(vivure::fuzz::FuzzInput& in) {
    const int32_t value = static_cast<int32_t>(in.Word()) * 4 + (in.Byte() & 3);
    return value % (kFarthest + 2) - 1;  // -1 too: a seek before the start
}

// Reads count bytes from both into buffers filled alike, so that the bytes
// a short read leaves alone are compared too.
void ReadBoth(Stream& file, Stream& model, std::size_t count) {
    std::vector<uint8_t> fromFile(count, 0xA5);
    std::vector<uint8_t> fromModel(count, 0xA5);
    file.Read(fromFile.data(), count);
    model.Read(fromModel.data(), count);
    Check(fromFile == fromModel);
    CheckSame(file, model);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0);
    uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    return bytes;
}

// Never destroyed: the clean-up at exit runs after the static objects' destructors.
const std::string& Folder() {
    static const std::string& folder = *[] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vivure-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr);
        std::atexit([] { ::rmdir(Folder().c_str()); });
        return new std::string(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vivure::fuzz::FuzzInput in(data, size);
    const std::string path = Folder() + "/stream";
    MemoryStream model;
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(fd >= 0);
        FileStream file(fd, path);
        CheckSame(file, model);
        for (int operation = 0; operation < kMostOperations && !in.Empty(); ++operation) {
            switch (in.Byte() % 6) {
                case 0: {
                    const std::size_t count = CountOf(in);
                    const std::vector<uint8_t> bytes = Pattern(count, in.Byte());
                    file.Write(bytes.data(), count);
                    model.Write(bytes.data(), count);
                    CheckSame(file, model);
                    break;
                }
                case 1: ReadBoth(file, model, CountOf(in)); break;
                case 2: {
                    const int32_t position = PositionOf(in);
                    file.Seek(position);
                    model.Seek(position);
                    CheckSame(file, model);
                    break;
                }
                case 3: Check(file.GetSize() == model.GetSize()); break;
                case 4: Check(file.GetPosition() == model.GetPosition()); break;
                case 5:
                    file.Flush();
                    model.GetPosition();  // what the model has for an operation that succeeded
                    break;
            }
            CheckSame(file, model);
        }
        file.Close();
        Check(file.GetStatus() == 0);
    }
    Check(FileBytes(path) == model.Bytes());

    // The same bytes through a stream that only reads, in the input's steps.
    FileStream reader(path, FileStream::kOpenRead);
    MemoryStream copy(model.Bytes());
    CheckSame(reader, copy);
    for (int operation = 0; operation < kMostOperations && !in.Empty(); ++operation) {
        if (in.Flag()) {
            ReadBoth(reader, copy, CountOf(in));
        } else {
            const int32_t position = PositionOf(in);
            reader.Seek(position);
            copy.Seek(position);
            CheckSame(reader, copy);
        }
    }
    ReadBoth(reader, copy, model.Bytes().size() + 1);
    ::unlink(path.c_str());
    return 0;
}
