// The file stream, chosen by the input's first byte:
// 0: against the memory stream as its model: a random sequence of reads,
//    writes, seeks and size, position and flush requests on a file opened
//    for reading and writing must give the same bytes, statuses, results and
//    failure flag, also when reads and writes come back short or are
//    interrupted, and the file must hold the model's bytes after the close,
//    also read back by a stream opened for reading alone. The writes cross
//    the stream's buffer size.
// 1: with system calls that fail (open, read, write, sync, close): an
//    operation during which a call failed reports it, with the failure flag
//    and the system's error noted for the message; until the first failure
//    the stream still agrees with its model.
// 2: opened by name: a missing file, a folder, a FIFO, a device, links to
//    them and a regular file, for reading and for writing: refused at once
//    (never waited for) with the reason a message names, and loaded as a
//    document that falls back to a new competition.
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FailingCalls.h"
#include "FuzzInput.h"
#include "PrivateFolder.h"
#include "files/LXFile.h"
#include "foundation/FailureReasons.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/SystemError.h"
#include "model/AgeClassPresets.h"

namespace {

using vivure::FileStream;
using vivure::MemoryStream;
using vivure::Stream;
using vivure::fuzz::Call;
using vivure::fuzz::FailurePlan;
using vivure::fuzz::FuzzInput;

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
std::size_t CountOf(FuzzInput& in) {
    const uint16_t word = in.Word();
    switch (word & 3) {
        case 0: return word >> 12;
        case 1: return word >> 8;
        case 2: return word >> 2;
        default: return static_cast<std::size_t>(word >> 2) * 12;
    }
}

int32_t PositionOf(FuzzInput& in) {
    const int32_t value = static_cast<int32_t>(in.Word()) * 4 + (in.Byte() & 3);
    return value % (kFarthest + 2) - 1;  // -1 too: a seek before the start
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

// On a tmpfs of the process's own where it can mount one: syncs cost nothing there.
const std::string& Folder() {
    static const std::string folder = vivure::fuzz::MakePrivateFolder(16 * 1024 * 1024).path;
    return folder;
}

// What a stream was opened for: a read of a stream that only writes, or a
// write of one that only reads, becomes a seek.
enum class Access { kRead, kWrite, kBoth };

// One operation on both streams. The buffers of a read are filled alike, so
// that the bytes a short read leaves alone are compared too.
// A call that failed during it leaves the comparison out.
void Operate(FuzzInput& in, FileStream& file, MemoryStream& model, bool agrees, Access access = Access::kBoth) {
    const int failuresBefore = vivure::fuzz::ThePlan().Failures();
    const auto compare = [&] { return agrees && vivure::fuzz::ThePlan().Failures() == failuresBefore; };
    int operation = in.Byte() % 7;
    if ((operation == 0 && access == Access::kRead) || (operation == 1 && access == Access::kWrite)) operation = 2;
    switch (operation) {
        case 0: {
            const std::size_t count = CountOf(in);
            const std::vector<uint8_t> bytes = Pattern(count, in.Byte());
            file.Write(bytes.data(), count);
            model.Write(bytes.data(), count);
            break;
        }
        case 1: {
            const std::size_t count = CountOf(in);
            std::vector<uint8_t> fromFile(count, 0xA5);
            std::vector<uint8_t> fromModel(count, 0xA5);
            file.Read(fromFile.data(), count);
            model.Read(fromModel.data(), count);
            if (compare()) Check(fromFile == fromModel);
            break;
        }
        case 2: {
            const int32_t position = PositionOf(in);
            file.Seek(position);
            model.Seek(position);
            break;
        }
        case 3: {
            const int32_t size = file.GetSize();
            if (compare()) Check(size == model.GetSize());
            break;
        }
        case 4: {
            const int32_t position = file.GetPosition();
            if (compare()) Check(position == model.GetPosition());
            break;
        }
        case 5:
            file.Flush();
            model.GetPosition();  // what the model has for an operation that succeeded
            break;
        case 6:
            file.Sync();
            model.GetPosition();
            break;
    }
    if (compare()) CheckSame(file, model);
}

// Reads and writes that come back short or are interrupted, and
// interrupted syncs: none of them may show.
FailurePlan TransparentPlan(FuzzInput& in) {
    FailurePlan plan;
    for (const Call kind : {Call::kRead, Call::kWrite, Call::kSync}) {
        const uint8_t manner = in.Byte();
        auto& c = plan.calls[static_cast<std::size_t>(kind)];
        c.armed = (manner & 1) != 0;
        c.from = 1 + (manner >> 1) % 8;
        c.shortened = kind != Call::kSync && (manner & 0x80) != 0;
        c.persistent = c.shortened;
        c.error = EINTR;
    }
    return plan;
}

void AgainstTheModel(FuzzInput& in) {
    const std::string path = Folder() + "/stream";
    MemoryStream model;
    {
        const vivure::fuzz::FailingCalls disturbed(TransparentPlan(in));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(fd >= 0);
        FileStream file(fd, path);
        CheckSame(file, model);
        for (int operation = 0; operation < kMostOperations && !in.Empty(); ++operation) Operate(in, file, model, true);
        Check(file.FileName() == path && file.WriteCalls() == model.WriteCalls());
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
            const std::size_t count = CountOf(in);
            std::vector<uint8_t> fromFile(count, 0xA5);
            std::vector<uint8_t> fromModel(count, 0xA5);
            reader.Read(fromFile.data(), count);
            copy.Read(fromModel.data(), count);
            Check(fromFile == fromModel);
        } else {
            const int32_t position = PositionOf(in);
            reader.Seek(position);
            copy.Seek(position);
        }
        CheckSame(reader, copy);
    }
    ::unlink(path.c_str());
}

// Calls whose failure the stream takes in its stride by design: an
// interrupted read, write or sync is made again; a file system that cannot
// sync at all loses nothing.
bool IsExpectedToShow(Call kind, int error) {
    if (error == EINTR && (kind == Call::kRead || kind == Call::kWrite || kind == Call::kSync)) return false;
    if (error == EINVAL && kind == Call::kSync) return false;
    return true;
}

// The failures the last operation met that it must report; their first error.
int ShownFailure(const FailurePlan& before, const FailurePlan& after) {
    for (std::size_t k = 0; k < vivure::fuzz::kCallKinds; ++k) {
        if (after.calls[k].failures == before.calls[k].failures) continue;
        if (IsExpectedToShow(static_cast<Call>(k), after.calls[k].error)) return after.calls[k].error;
    }
    return 0;
}

void WithFailingCalls(FuzzInput& in) {
    const std::string path = Folder() + "/failing";
    {
        const std::vector<uint8_t> start = Pattern(in.Word() % (2 * FileStream::kBufferSize), 3);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(fd >= 0 && ::write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()));
        ::close(fd);
    }
    const uint8_t how = in.Byte() % 3;
    const FailurePlan plan = vivure::fuzz::ReadFailurePlan(in, 3);
    MemoryStream model(FileBytes(path));
    bool agrees = true;
    {
        const vivure::fuzz::FailingCalls failing(plan);
        vivure::ClearSystemError();
        FailurePlan before = vivure::fuzz::ThePlan();
        // Opened by name for reading or writing, or taken over from a descriptor.
        std::unique_ptr<FileStream> file;
        if (how == 2) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            Check(fd >= 0);
            file = std::make_unique<FileStream>(fd, path);
        } else {
            file = std::make_unique<FileStream>(path, how == 0 ? FileStream::kOpenRead : FileStream::kCreate);
            if (how == 1) model = MemoryStream();
        }
        if (const int shown = ShownFailure(before, vivure::fuzz::ThePlan())) {
            Check(file->GetStatus() != 0 && file->HasFailed() && file->OpenError() == shown);
            Check(vivure::LastSystemError() == shown);
            agrees = false;
        }
        if (file->OpenError() != 0) agrees = false;
        for (int operation = 0; operation < kMostOperations && !in.Empty(); ++operation) {
            vivure::ClearSystemError();
            before = vivure::fuzz::ThePlan();
            Operate(in, *file, model, agrees, how == 0 ? Access::kRead : how == 1 ? Access::kWrite : Access::kBoth);
            if (const int shown = ShownFailure(before, vivure::fuzz::ThePlan())) {
                Check(file->GetStatus() != 0 && file->HasFailed());
                Check(vivure::LastSystemError() == shown);
                agrees = false;
            }
        }
        vivure::ClearSystemError();
        before = vivure::fuzz::ThePlan();
        file->Close();
        if (const int shown = ShownFailure(before, vivure::fuzz::ThePlan())) {
            Check(file->GetStatus() != 0 && file->HasFailed());
            Check(vivure::LastSystemError() == shown);
            agrees = false;
        }
        if (agrees) Check(file->GetStatus() == 0);
    }
    if (agrees && how != 0) Check(FileBytes(path) == model.Bytes());
    ::unlink(path.c_str());
}

// What a name can be, and the open error a stream must give for it.
struct NameKind {
    const char* name;
    int openError;  // for reading; for writing the same, but a missing file is made
};

void ByName(FuzzInput& in) {
    const std::string folder = Folder() + "/names";
    ::mkdir(folder.c_str(), 0700);
    const std::string file = folder + "/file";
    {
        const std::vector<uint8_t> content = Pattern(in.Word() % 4096, in.Byte());
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()));
        ::close(fd);
    }
    ::mkdir((folder + "/folder").c_str(), 0700);
    ::mkfifo((folder + "/fifo").c_str(), 0600);
    ::symlink("fifo", (folder + "/link-to-fifo").c_str());
    ::symlink("folder", (folder + "/link-to-folder").c_str());
    ::symlink("file", (folder + "/link-to-file").c_str());
    ::symlink("/dev/null", (folder + "/link-to-device").c_str());
    ::symlink("link-to-dangling", (folder + "/link-to-dangling").c_str());  // a loop
    const NameKind kinds[] = {
        {"missing", ENOENT},
        {"folder", EISDIR},
        {"fifo", FileStream::kNotRegularFile},
        {"link-to-fifo", FileStream::kNotRegularFile},
        {"link-to-folder", EISDIR},
        {"link-to-file", 0},
        {"link-to-device", FileStream::kNotRegularFile},
        {"file", 0},
        {"file/below", ENOTDIR},
        {"link-to-dangling", ELOOP},
    };
    const NameKind& kind = kinds[in.Byte() % std::size(kinds)];
    const std::string path = folder + "/" + kind.name;
    const bool forWriting = in.Flag();
    {
        FileStream stream(path, forWriting ? FileStream::kCreate : FileStream::kOpenRead);
        const int expected = forWriting && kind.openError == ENOENT ? 0 : kind.openError;
        Check(stream.OpenError() == expected);
        Check((stream.GetStatus() == 0) == (expected == 0));
    }
    if (!forWriting) {
        // A document that cannot be read names the reason in every message and
        // shows a new competition instead.
        int messages = 0;
        const std::string reason = vivure::ReasonOfFailedOpen(kind.openError);
        vivure::SetDetailedMessageHook([&](const std::string&, const std::string& detail) {
            ++messages;
            Check(detail == reason);
        });
        int busy = 0;
        vivure::SetBusyHook([&](bool on) { busy += on ? 1 : -1; });
        int owner = 0;
        vivure::TLXFile document(&owner, path);
        vivure::SetBusyHook(nullptr);
        vivure::SetMessageHook([](const std::string&) {});
        Check(busy == 0);
        Check(document.Owner() == &owner && document.FileName() == path && !document.Modified());
        vivure::Competition* competition = document.GetCompetition();
        Check(competition != nullptr);
        if (kind.openError != 0) Check(document.LoadFailed() && messages == 2);
        if (document.LoadFailed()) Check(competition->Count() == 10);
        // Age classes by position: those of the competition, and none beyond.
        Check(document.AgeClassAt(-1) == nullptr && document.AgeClassAt(competition->Count()) == nullptr);
        if (competition->Count() > 0) Check(document.AgeClassAt(0) == competition->AgeClassAt(0));
    }
    ::unlink(file.c_str());
    for (const char* name :
         {"fifo", "link-to-fifo", "link-to-folder", "link-to-file", "link-to-device", "link-to-dangling", "missing"})
        ::unlink((folder + "/" + name).c_str());
    ::rmdir((folder + "/folder").c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Messages are expected; they go nowhere.
    vivure::SetMessageHook([](const std::string&) {});
    FuzzInput in(data, size);
    switch (in.Byte() % 3) {
        case 0: AgainstTheModel(in); break;
        case 1: WithFailingCalls(in); break;
        case 2: ByName(in); break;
    }
    return 0;
}
