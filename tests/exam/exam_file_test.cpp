#include "exam/exam_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exam/in_out_error.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::RecordBuilder;

class ExamFileTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return m_temp.path(name); }

    void writeBytes(const std::string& name, std::size_t size) const {
        std::ofstream(path(name), std::ios::binary) << std::string(size, '\x01');
    }

    testing::TempFolder m_temp;
};

// The message of the error that reading `file` raises, or "" when it reads.
std::string openMessage(const std::string& file) {
    try {
        readExamFile(file);
        return "";
    } catch (const InOutError& error) {
        return error.what();
    }
}

TEST_F(ExamFileTest, ReadsTheFirstRecordOnly) {
    RecordBuilder builder;
    builder.regNumber(-5).sample(3, 7000, 1234);
    builder.writeTo(path("exact.dat"));
    builder.writeTo(path("longer.dat"), 1000);
    const ExamRecord exact = readExamFile(path("exact.dat"));
    const ExamRecord longer = readExamFile(path("longer.dat"));
    EXPECT_EQ(exact.RegNumber, -5);
    EXPECT_EQ(exact.Channel3.sampleAt(7000), 1234);
    EXPECT_EQ(longer.RegNumber, -5);
    EXPECT_EQ(longer.Channel3.samples, exact.Channel3.samples);
}

TEST_F(ExamFileTest, ReadOnlyFileOpens) {
    RecordBuilder().regNumber(7).writeTo(path("locked.dat"));
    fs::permissions(path("locked.dat"), fs::perms::owner_read);
    EXPECT_EQ(readExamFile(path("locked.dat")).RegNumber, 7);
    // Root may open any file for writing, but not this one of the kernel's: it reads (and is too
    // short) only when it is opened for reading alone.
    const std::string kernelNotes = "/sys/kernel/notes";
    if (fs::exists(kernelNotes)) {
        EXPECT_EQ(openMessage(kernelNotes), "Read beyond end of file");
    }
}

TEST_F(ExamFileTest, ErrorTable) {
    writeBytes("empty.dat", 0);
    writeBytes("short.dat", kRecordSize - 1);
    writeBytes("plain.txt", 10);
    fs::create_directory(path("folder.dat"));
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {path("missing.dat"), "File not found"},
        {path("no-such-folder/x.dat"), "Invalid filename"},
        {path("plain.txt/x.dat"), "Invalid filename"},  // a path component that is a file
        {path("folder.dat"), "File access denied"},
        {path("empty.dat"), "Read beyond end of file"},
        {path("short.dat"), "Read beyond end of file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openMessage(c.file), c.message) << c.file;
    }
}

TEST_F(ExamFileTest, RefusedPermission) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file; the mapping of EACCES is checked below";
    }
    RecordBuilder().writeTo(path("secret.dat"));
    fs::permissions(path("secret.dat"), fs::perms::none);
    EXPECT_EQ(openMessage(path("secret.dat")), "File access denied");
}

TEST(InOutErrorTest, HostErrorsMapOntoTheTable) {
    const struct {
        int hostError;
        int code;
        std::string message;
    } cases[] = {
        {ENOENT, 2, "File not found"},
        {ENOTDIR, 3, "Invalid filename"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        // EIO is 5 on Linux, yet it is no refusal.
        {EIO, EIO, "I/O error " + std::to_string(EIO)},
    };
    for (const auto& c : cases) {
        const InOutError error = InOutError::fromHostError(c.hostError);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_STREQ(InOutError(kReadBeyondEndOfFile).what(), "Read beyond end of file");
}

TEST_F(ExamFileTest, NoDescriptorLeaksOnAnyPath) {
    writeBytes("empty.dat", 0);
    RecordBuilder().writeTo(path("good.dat"));
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openDescriptors();
    for (int i = 0; i < 50; ++i) {
        openMessage(path("empty.dat"));
        openMessage(path("missing.dat"));
        readExamFile(path("good.dat"));
    }
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace examview
