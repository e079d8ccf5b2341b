#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"

namespace vivure {
namespace {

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
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    stream.Read(buffer, 38);
    EXPECT_EQ(stream.GetStatus(), stream_status::kNotOpen);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(stream.GetPosition(), -1);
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
    EXPECT_EQ(stream.WriteCalls(), 3);
}

TEST_F(StreamTest, AWriteAfterAFailedWriteSucceedsAgain) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    {
        FileStream stream(File("limited"), FileStream::kCreate);
        rlimit limited = previous;
        limited.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &limited);
        const char data[20] = {};
        stream.Write(data, 20);
        const int16_t failed = stream.GetStatus();
        stream.Seek(0);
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

TEST_F(StreamTest, LongPathsAreOpenedWhole) {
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
