/*
 * Checks file and memory streams for the bytes, statuses and positions they give. The file stream
 * buffers, so much of this compares it with the memory stream under the same random operations, or
 * counts its system calls. Two kinds of error state run through the tests: the status, which
 * belongs to the last operation, and a failure flag that stays set. Pending bytes reach the file
 * late, so tests close or destroy a stream before they look at the file on disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"
#include "support/FileSizeLimit.h"

namespace vivure {
namespace {

using test::FileSizeLimit;

// Gives each test a scratch folder named after the process, so that test programs running at the
// same time do not share files. Tests within one process reuse the name, which is why the folder
// is removed after each of them.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vivure-stream-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(StreamTest, MissingFile) {
    FileStream stream(File("missing.erg"), FileStream::kOpenRead);
    EXPECT_EQ(stream.GetStatus(), stream_status::kFileNotFound);
    EXPECT_EQ(stream.GetSize(), -1);
    char buffer[38];
    // The filling shows that a read on a stream that did not open leaves the caller's buffer
    // alone. That read also replaces the status of the failed open by kNotOpen.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    stream.Read(buffer, 38);
    EXPECT_EQ(stream.GetStatus(), stream_status::kNotOpen);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(stream.GetPosition(), -1);
}

// Only regular files open, and a FIFO without a writer or reader is refused
// at once instead of blocking the open for good.
TEST_F(StreamTest, OnlyRegularFilesOpen) {
    std::filesystem::create_directory(File("folder"));
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    std::ofstream(File("file")) << "abc";
    // openError is the system's error number, or kNotRegularFile where the open was refused for
    // the kind of file; status is the stream's own code for the same outcome.
    struct Case {
        std::string path;
        uint16_t mode;
        int openError;
        int16_t status;
    };
    const std::vector<Case> cases = {
        {File("missing"), FileStream::kOpenRead, ENOENT, stream_status::kFileNotFound},
        {File("folder"), FileStream::kOpenRead, EISDIR, stream_status::kAccessDenied},
        {File("folder"), FileStream::kCreate, EISDIR, stream_status::kAccessDenied},
        {File("fifo"), FileStream::kOpenRead, FileStream::kNotRegularFile, stream_status::kAccessDenied},
        {File("fifo"), FileStream::kCreate, FileStream::kNotRegularFile, stream_status::kAccessDenied},
        {"/dev/null", FileStream::kOpenRead, FileStream::kNotRegularFile, stream_status::kAccessDenied},
        {File("file"), FileStream::kOpenRead, 0, stream_status::kOk},
    };
    // A guard, not a measurement: an open that blocks ends the test program.
    ::alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.mode == FileStream::kCreate ? " (create)" : " (read)"));
        FileStream stream(c.path, c.mode);
        EXPECT_EQ(stream.OpenError(), c.openError);
        EXPECT_EQ(stream.GetStatus(), c.status);
        char byte = 0;
        stream.Read(&byte, 1);
        EXPECT_EQ(stream.GetStatus(), c.openError == 0 ? stream_status::kOk : stream_status::kNotOpen);
    }
    ::alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo(File("fifo"))) << "a refused name is left as it was";
}

TEST_F(StreamTest, ShortReadDeliversWhatIsThereAndMovesToTheEnd) {
    {
        std::ofstream out(File("six"), std::ios::binary);
        out << "abcdef";
    }
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "file" : "memory");
        std::unique_ptr<Stream> stream;
        if (kind == 0)
            stream = std::make_unique<FileStream>(File("six"), FileStream::kOpenRead);
        else
            stream = std::make_unique<MemoryStream>(std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'});
        // Two of the six bytes remain, and four are asked for: 'e' and 'f' arrive while the last
        // two places of the buffer keep 'y' and 'z'.
        stream->Seek(4);
        char buffer[4] = {'w', 'x', 'y', 'z'};
        stream->Read(buffer, 4);
        EXPECT_EQ(std::string(buffer, 4), "efyz");
        EXPECT_EQ(stream->GetStatus(), stream_status::kReadPastEnd);
        EXPECT_EQ(stream->GetPosition(), 6);
        stream->Read(buffer, 1);
        EXPECT_NE(stream->GetStatus(), 0);
        EXPECT_TRUE(stream->HasFailed());
        stream->Seek(0);
        stream->Read(buffer, 2);
        EXPECT_EQ(stream->GetStatus(), 0) << "the status tells of the last operation only";
        EXPECT_TRUE(stream->HasFailed()) << "while the sticky flag remembers";
    }
}

TEST_F(StreamTest, WriteLineOfTheEmptyText) {
    MemoryStream stream;
    WriteLine(stream, "");
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{13, 10}));
    // Two bytes in three calls: at least one call wrote nothing, and it is counted all the same.
    EXPECT_EQ(stream.WriteCalls(), 3);
}

TEST_F(StreamTest, AWriteAfterAFailedWriteSucceedsAgain) {
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the stream can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    {
        FileStream stream(File("limited"), FileStream::kCreate);
        rlimit limited = previous;
        // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
        // without privileges.
        limited.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &limited);
        const char data[20] = {};
        stream.Write(data, 20);
        // Statuses are saved here and checked after the limit is restored, because the limit
        // applies to every file the process writes and the next operation replaces the status.
        const int16_t failed = stream.GetStatus();
        stream.Seek(0);
        // Bytes 0 to 3 lie below the limit of 10, so this write fits. It overwrites what is there,
        // and the file keeps its 10 bytes.
        stream.Write(data, 4);
        const int16_t after = stream.GetStatus();
        setrlimit(RLIMIT_FSIZE, &previous);
        EXPECT_EQ(failed, stream_status::kDiskFull);
        EXPECT_EQ(after, 0);
        EXPECT_TRUE(stream.HasFailed());
    }
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(std::filesystem::file_size(File("limited")), 10u);
}

TEST_F(StreamTest, CreateEmptiesAnExistingFile) {
    {
        std::ofstream out(File("old"), std::ios::binary);
        out << "0123456789";
    }
    {
        FileStream stream(File("old"), FileStream::kCreate);
        EXPECT_EQ(stream.GetStatus(), 0);
        stream.Write("ab", 2);
        EXPECT_EQ(stream.GetSize(), 2);
    }
    EXPECT_EQ(std::filesystem::file_size(File("old")), 2u);
}

std::vector<uint8_t> Pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    // The second term shifts the sequence, which would otherwise repeat every 256 bytes: byte 0 is
    // 0, but byte 256 is 1792 + 1, cut to 1. Data read from an offset wrong by 256 is therefore
    // noticed.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// The counters run on across streams, so callers take the difference between two readings.
long ReadCalls() { return SystemCallsOfFileStreams().reads; }
long WriteSystemCalls() { return SystemCallsOfFileStreams().writes; }

// Reads of every size, within and across the buffer, larger than it, beyond
// the end and after seeks anywhere, must see what the unbuffered memory
// stream sees: the same bytes, statuses and positions.
TEST_F(StreamTest, BufferedReadsMatchTheMemoryStream) {
    const std::vector<uint8_t> content = Pattern(3 * FileStream::kBufferSize + 1234);
    {
        std::ofstream out(File("big"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    FileStream file(File("big"), FileStream::kOpenRead);
    MemoryStream memory(content);
    // The fixed seed makes every run take the same steps, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    const std::size_t sizes[] = {0,
                                 1,
                                 2,
                                 38,
                                 180,
                                 4095,
                                 FileStream::kBufferSize - 1,
                                 FileStream::kBufferSize,
                                 FileStream::kBufferSize + 3,
                                 2 * FileStream::kBufferSize};
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const unsigned action = random() % 8;
        if (action == 0) {
            // Targets run from -10 to 89 past the size, so seeks before the start and beyond the
            // end are covered too.
            const auto to = static_cast<int32_t>(random() % (content.size() + 100)) - 10;
            file.Seek(to);
            memory.Seek(to);
        } else if (action == 1) {
            ASSERT_EQ(file.GetPosition(), memory.GetPosition());
            ASSERT_EQ(file.GetSize(), memory.GetSize());
        } else {
            const std::size_t count = sizes[random() % std::size(sizes)];
            // Both buffers start with the same filling, so the comparison also covers the places a
            // short read must leave untouched.
            std::vector<uint8_t> fromFile(count, 0xEE);
            std::vector<uint8_t> fromMemory(count, 0xEE);
            file.Read(fromFile.data(), count);
            memory.Read(fromMemory.data(), count);
            ASSERT_EQ(fromFile, fromMemory);
        }
        ASSERT_EQ(file.GetStatus(), memory.GetStatus());
    }
}

// Writes of every size and seeks back into and beyond what was written give
// the file the memory stream's bytes; pending bytes count in size and position.
// An empty write, with or without bytes behind it, writes nothing: also
// not past the end, where a file keeps its size (found by fuzzing).
TEST_F(StreamTest, AnEmptyWriteWritesNothing) {
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    MemoryStream memory;
    {
        FileStream file(File("empty-writes"), FileStream::kCreate);
        for (Stream* stream : {static_cast<Stream*>(&memory), static_cast<Stream*>(&file)}) {
            stream->Write(ten, sizeof ten);
            // A null pointer is acceptable when the count is 0.
            stream->Write(nullptr, 0);  // with bytes pending in the buffer
            stream->Seek(5000);
            stream->Write(ten, 0);
            EXPECT_EQ(stream->GetStatus(), 0);
            EXPECT_EQ(stream->GetSize(), 10);
            EXPECT_EQ(stream->GetPosition(), 5000);
        }
    }
    // The seek to 5000 alone must not have padded the bytes; the size stays at 10 although the
    // position lies far behind it.
    EXPECT_EQ(memory.Bytes(), std::vector<uint8_t>(ten, ten + sizeof ten));
    EXPECT_EQ(std::filesystem::file_size(File("empty-writes")), 10u);
}

TEST_F(StreamTest, BufferedWritesMatchTheMemoryStream) {
    std::mt19937 random(11);
    const std::vector<uint8_t> source = Pattern(3 * FileStream::kBufferSize);
    MemoryStream memory;
    {
        FileStream file(File("written"), FileStream::kCreate);
        const std::size_t sizes[] = {1,
                                     2,
                                     13,
                                     4096,
                                     FileStream::kBufferSize - 1,
                                     FileStream::kBufferSize,
                                     FileStream::kBufferSize + 5,
                                     2 * FileStream::kBufferSize + 1};
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            const unsigned action = random() % 10;
            if (action == 0) {
                // May land up to 4999 bytes past the end. A write there leaves a gap that a file
                // reads back as zeros, and the memory stream has to fill it likewise.
                const auto to = static_cast<int32_t>(random() % (memory.Bytes().size() + 5000));
                file.Seek(to);
                memory.Seek(to);
            } else if (action == 1) {
                ASSERT_EQ(file.GetPosition(), memory.GetPosition());
                ASSERT_EQ(file.GetSize(), memory.GetSize());
            } else {
                const std::size_t count = sizes[random() % std::size(sizes)];
                // The largest count is two buffers and one byte, the source three buffers, so the
                // modulus stays above zero and the range inside the source.
                const std::size_t from = random() % (source.size() - count);
                file.Write(source.data() + from, count);
                memory.Write(source.data() + from, count);
            }
            ASSERT_EQ(file.GetStatus(), memory.GetStatus());
        }
        // Closing explicitly sends the pending bytes while the status can still be asked for;
        // after the destructor there would be nothing left to ask.
        file.Close();
        EXPECT_EQ(file.GetStatus(), 0);
        EXPECT_FALSE(file.HasFailed());
    }
    FileStream back(File("written"), FileStream::kOpenRead);
    std::vector<uint8_t> bytes(memory.Bytes().size());
    back.Read(bytes.data(), bytes.size());
    EXPECT_EQ(back.GetStatus(), 0);
    EXPECT_EQ(bytes, memory.Bytes());
}

TEST_F(StreamTest, SystemCallsPerBuffer) {
    // A file of the loader's limit, read as the readers do: the signature,
    // back to the start, then small records.
    const std::vector<uint8_t> content = Pattern(85000);
    {
        std::ofstream out(File("limit"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    const long readsBefore = ReadCalls();
    {
        FileStream stream(File("limit"), FileStream::kOpenRead);
        std::vector<uint8_t> bytes(content.size());
        stream.Read(bytes.data(), 38);
        stream.Seek(0);
        for (std::size_t at = 0; at < bytes.size(); at += 2) stream.Read(bytes.data() + at, 2);
        EXPECT_EQ(stream.GetStatus(), 0);
        EXPECT_EQ(bytes, content);
    }
    // Two reads cover the 85000 bytes only if seeking back to the start keeps the buffer.
    // Discarding it would read the first part a second time and make three.
    EXPECT_EQ(ReadCalls() - readsBefore, 2);

    // Small writes, as the exports make them: one system call per full buffer and one for the rest.
    const long writesBefore = WriteSystemCalls();
    {
        FileStream stream(File("many"), FileStream::kCreate);
        // 85000 is a multiple of 5, so the last write ends exactly at the end of the content. The
        // stream must be destroyed before the calls are counted, since the rest goes out only
        // then.
        for (std::size_t at = 0; at < content.size(); at += 5) stream.Write(content.data() + at, 5);
    }
    EXPECT_EQ(WriteSystemCalls() - writesBefore, 2);
    EXPECT_EQ(std::filesystem::file_size(File("many")), content.size());
}

TEST_F(StreamTest, ReadAndWriteOnlyWhereTheModeAllows) {
    {
        std::ofstream out(File("abc"), std::ios::binary);
        out << "abc";
    }
    FileStream reading(File("abc"), FileStream::kOpenRead);
    reading.Write("x", 1);
    EXPECT_EQ(reading.GetStatus(), stream_status::kNotOpen);
    FileStream writing(File("new"), FileStream::kCreate);
    char buffer[2] = {'u', 'v'};
    writing.Write("x", 1);
    // Back at the start there is a byte to read, so the refusal below comes from the mode and not
    // from the end of the file.
    writing.Seek(0);
    writing.Read(buffer, 1);
    EXPECT_EQ(writing.GetStatus(), stream_status::kNotOpen);
    EXPECT_EQ(buffer[0], 'u');
}

// Bytes that wait in the buffer while the file size limit is lowered fail
// when they go to the file: that operation reports the full disk, the
// failure flag stays set, and the file holds what fitted.
TEST_F(StreamTest, AFailureWhenTheBufferGoesToTheFile) {
    // Each case names one operation that has to send the pending bytes to the file, including the
    // mere queries for size and position. closes marks the one after which the stream takes no
    // more writes.
    struct Case {
        const char* operation;
        void (*act)(FileStream& stream);
        bool closes;
    };
    const Case cases[] = {
        {"seek", [](FileStream& s) { s.Seek(0); }, false},
        {"size", [](FileStream& s) { s.GetSize(); }, false},
        {"position", [](FileStream& s) { s.GetPosition(); }, false},
        {"flush", [](FileStream& s) { s.Flush(); }, false},
        {"sync", [](FileStream& s) { s.Sync(); }, false},
        {"close", [](FileStream& s) { s.Close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const char data[20] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
        {
            FileStream stream(File("late"), FileStream::kCreate);
            stream.Write(data, 4);
            // Lowered only after the stream is open and has taken 4 bytes. It holds to the end of
            // this block, so the final close runs under it too.
            FileSizeLimit limited(10);
            stream.Write(data + 4, 16);
            EXPECT_EQ(stream.GetStatus(), 0) << "still in the buffer";
            EXPECT_FALSE(stream.HasFailed());
            c.act(stream);
            // 20 bytes were waiting and 10 fit, so the file holds "abcdefghij" and the operation
            // that sent them reports the failure.
            EXPECT_EQ(stream.GetStatus(), stream_status::kDiskFull);
            EXPECT_TRUE(stream.HasFailed());
            // As after an unbuffered write: the next one that fits succeeds.
            stream.Seek(0);
            stream.Write("AB", 2);
            stream.Close();
            EXPECT_EQ(stream.GetStatus(), c.closes ? stream_status::kNotOpen : 0);
            EXPECT_TRUE(stream.HasFailed());
        }
        std::ifstream in(File("late"), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // On a closed stream the later "AB" is refused and the file keeps its text; otherwise it
        // replaces the first two letters.
        EXPECT_EQ(content, c.closes ? "abcdefghij" : "ABcdefghij");
    }
}

TEST_F(StreamTest, LongPathsAreOpenedWhole) {
    // Each folder name stays within the usual limit of 255 characters for one name, while the
    // whole path exceeds 400. A path cut to 255 characters would miss the file.
    const std::filesystem::path folder = dir_ / std::string(200, 'a') / std::string(200, 'b');
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "wk.erg").string();
    {
        FileStream stream(path, FileStream::kCreate);
        EXPECT_EQ(stream.GetStatus(), 0);
        EXPECT_EQ(stream.FileName(), path);
        stream.Write("abc", 3);
    }
    FileStream stream(path, FileStream::kOpenRead);
    EXPECT_EQ(stream.GetStatus(), 0);
    EXPECT_EQ(stream.GetSize(), 3);
}

}  // namespace
}  // namespace vivure
