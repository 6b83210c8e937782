#include "output/bounded_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace examview {
namespace {

using testing::TempFolder;
using testing::writeBytes;

constexpr std::size_t kLimit = 1u << 20;

std::string readText(const std::string& path, int waitMs = kFifoWaitMs) {
    const std::optional<InputBytes> input = readBoundedInput(path, kLimit, "a test", waitMs);
    return input ? input->bytes : "(nothing)";
}

std::string refusal(const std::string& path, int waitMs = kFifoWaitMs) {
    try {
        readText(path, waitMs);
    } catch (const InputError& error) {
        return error.what();
    }
    return "(read)";
}

// Writes `text` into the descriptor `fd` after `delay`, in two parts a moment apart, and closes
// it.
std::thread writeLater(int fd, std::string text, std::chrono::milliseconds delay) {
    return std::thread([=] {
        std::this_thread::sleep_for(delay);
        const std::size_t half = text.size() / 2;
        (void)!::write(fd, text.data(), half);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!::write(fd, text.data() + half, text.size() - half);
        ::close(fd);
    });
}

TEST(BoundedInputTest, AFileIsReadWholeUpToTheLimitAndRefusedUnreadPastIt) {
    TempFolder temp;
    const std::string path = temp.path("sheet.csv");
    writeBytes(path, std::string(kLimit, 'a'));
    EXPECT_EQ(readText(path).size(), kLimit);
    std::filesystem::resize_file(path, kLimit + 1);
    EXPECT_EQ(refusal(path), "larger than the 1 MB a test may hold");
    writeBytes(path, "");
    EXPECT_EQ(readText(path), "");
    EXPECT_EQ(readText(temp.path("none.csv")), "(nothing)");
    EXPECT_EQ(readText(temp.path("no/folder.csv")), "(nothing)");
}

TEST(BoundedInputTest, AFolderADeviceAndALinkToNothingAreToldAsSuch) {
    TempFolder temp;
    const std::string link = temp.path("link.csv");
    std::filesystem::create_symlink(temp.path("gone.csv"), link);
    EXPECT_EQ(refusal(link), "a link to " + temp.path("gone.csv") + ", which is not there");
    EXPECT_EQ(refusal(temp.folder().string()), "a folder, not a file");
    // Refused at once: /dev/zero would fill the memory, a terminal wait for its user.
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
        EXPECT_EQ(refusal(device), "a device, not a file") << device;
    }
    const std::string closed = temp.path("closed.csv");
    writeBytes(closed, "file\n");
    ::chmod(closed.c_str(), 0);
    if (::access(closed.c_str(), R_OK) != 0) {
        try {
            readText(closed);
            ADD_FAILURE() << "read";
        } catch (const InputError& error) {
            EXPECT_EQ(error.error(), EACCES);
            EXPECT_STREQ(error.what(), "Permission denied");
        }
    }
}

// bash's <(...) hands a pipe as /dev/fd/N: read to its end however slowly its writer writes,
// and refused as soon as more than the limit came.
TEST(BoundedInputTest, APipeIsReadToItsEndOrUntilItPassesTheLimit) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer = writeLater(ends[1], "file,z0\na.dat,25\n", std::chrono::milliseconds(300));
    // Longer than the wait a FIFO gets: a pipe has its writer from the start.
    EXPECT_EQ(readText("/dev/fd/" + std::to_string(ends[0]), 100), "file,z0\na.dat,25\n");
    writer.join();
    ::close(ends[0]);

    ASSERT_EQ(::pipe(ends), 0);
    ::signal(SIGPIPE, SIG_IGN);
    std::thread flood([fd = ends[1]] {
        const std::string block(65536, '[');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    });
    EXPECT_EQ(refusal("/dev/fd/" + std::to_string(ends[0])),
              "larger than the 1 MB a test may hold");
    ::close(ends[0]);  // the flood ends on a broken pipe
    flood.join();
}

TEST(BoundedInputTest, AFifoIsWaitedForWithinTheWaitAndRefusedAfterIt) {
    TempFolder temp;
    const std::string fifo = temp.path("fifo.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer opens it after the reader, then writes.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        writeLater(fd, "file\nb.dat\n", std::chrono::milliseconds(0)).join();
    });
    EXPECT_EQ(readText(fifo, 5000), "file\nb.dat\n");
    writer.join();

    EXPECT_EQ(refusal(fifo, 300), "a FIFO that nobody wrote to within 0.3 s");
}

}  // namespace
}  // namespace examview
