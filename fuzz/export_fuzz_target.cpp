// The writers of an export with whatever examtool may give them: the first 8 bytes are the
// sampling rate (the bits of a double; one outside the tool's 0.001 Hz to 1 MHz, NaN and the
// infinities included, is folded into that range), the rest is the examination file, analysed
// as examtool analyses it, then written as CSV and as EDF+.

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/exam_analysis.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/export_error.h"
#include "fuzz_file.h"

namespace {

// A folder of the run's own for the written files, removed at the end.
class OutputFolder {
  public:
    OutputFolder() : m_path(std::filesystem::temp_directory_path() / "export-fuzz-XXXXXX") {
        if (::mkdtemp(m_path.data()) == nullptr) {
            std::abort();
        }
    }
    ~OutputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

const std::string& outputFolder() {
    static const OutputFolder folder;
    return folder.path();
}

std::size_t lineCount(const std::string& path) {
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

constexpr double kLowestRateHz = 0.001;
constexpr double kHighestRateHz = 1e6;

double rateOf(const std::uint8_t* data) {
    double rateHz = 0;
    std::memcpy(&rateHz, data, sizeof rateHz);
    if (rateHz >= kLowestRateHz && rateHz <= kHighestRateHz) {
        return rateHz;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    // Spread over the range by decades, so that low and high rates are as likely.
    const double decades = std::log10(kHighestRateHz / kLowestRateHz);
    return kLowestRateHz * std::pow(10.0, decades * static_cast<double>(bits % 1000003) / 1000003);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    const double rateHz = rateOf(data);
    const examview::ExamAnalysis analysis = examview::analyzeExamFile(
        examview::fuzzing::asFile(data + sizeof rateHz, size - sizeof rateHz));
    if (!analysis.recordRead) {
        return 0;
    }
    const std::string csv = outputFolder() + "/samples.csv";
    try {
        examview::exportCsv(analysis, rateHz, csv);
        // A written CSV holds its heading and one row per sample, whatever the rate.
        if (lineCount(csv) != 1 + examview::kSamplesPerChannel) {
            std::abort();
        }
    } catch (const examview::ExportError&) {
        std::abort();  // every rate of the range has a CSV
    }
    try {
        examview::exportEdf(analysis, rateHz, outputFolder() + "/samples.edf");
    } catch (const examview::ExportError&) {
        // A rate that fits no EDF data record of whole samples.
    }
    return 0;
}
