#include "output/output_writes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include "russian_locale.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::readBytes;
using testing::TempFolder;

TEST(OutputErrorTest, CarriesTheSystemsReasonForTheNameGiven) {
    EXPECT_STREQ(OutputError::cannotWrite("x.csv", ENOSPC).what(),
                 "cannot write x.csv: No space left on device");
}

// Messages are English in every locale; strerror would speak the user's language.
TEST(OutputErrorTest, TheSystemsReasonIsEnglishUnderARussianLocale) {
    const testing::RussianLocale russian;
    ASSERT_TRUE(russian.active()) << testing::kNoRussianLocale;
    EXPECT_EQ(systemReason(ENOTDIR), "Not a directory");
    EXPECT_EQ(systemReason(ENOSPC), "No space left on device");
    EXPECT_EQ(systemReason(99999), "Unknown error 99999");
}

TEST(FileWriterTest, WritesEveryByteAndClosesCleanly) {
    const TempFolder temp;
    const std::string path = temp.path("x.jsonl");
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        lines += std::string(8000, 'a' + i) + '\n';  // longer than a pipe writes whole
    }
    FileWriter file(path, "x.jsonl");
    file.write(lines);
    file.close();
    EXPECT_EQ(readBytes(path), lines);
}

// Each failure as the user sees it: the name given, the reason of the call that failed.
TEST(FileWriterTest, AFailedOpenWriteOrFullDeviceNamesTheOutputAndTheReason) {
    try {
        FileWriter("/no/such/folder/x.csv", "x.csv");
        ADD_FAILURE() << "opened";
    } catch (const OutputError& error) {
        EXPECT_STREQ(error.what(), "cannot write x.csv: No such file or directory");
    }
    try {
        FileWriter file("/dev/full", "full.csv");
        file.write("a\n");
        ADD_FAILURE() << "written";
    } catch (const OutputError& error) {
        EXPECT_STREQ(error.what(), "cannot write full.csv: No space left on device");
    }
}

// A file size limit cuts the write short in the middle of a line, as root too.
TEST(FileWriterTest, AShortWriteAtTheFileSizeLimitIsAnError) {
    const TempFolder temp;
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit earlier{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &earlier), 0);
    const rlimit limit{1000, earlier.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string message;
    try {
        FileWriter file(temp.path("x.csv"), "x.csv");
        file.write(std::string(600, 'a') + '\n' + std::string(600, 'b') + '\n');
    } catch (const OutputError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &earlier);
    std::signal(SIGXFSZ, ignored);
    EXPECT_EQ(message, "cannot write x.csv: File too large");
    EXPECT_EQ(readBytes(temp.path("x.csv")).size(), 1000u);
}

}  // namespace
}  // namespace examview
