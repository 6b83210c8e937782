// Runs a fuzz target over its seed corpus and over every input a fuzzer ever found failing, in
// the ordinary builds (and so under the sanitizers of the asan build).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void replayFolder(const fs::path& folder) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    }
}

TEST(FuzzReplayTest, SeedCorpus) {
    replayFolder(FUZZ_CORPUS_DIR);
}

TEST(FuzzReplayTest, FoundFailures) {
    replayFolder(FUZZ_REGRESSIONS_DIR);
}

}  // namespace
