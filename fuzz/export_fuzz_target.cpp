// The writers of an export with whatever they are given: the first 8 bytes are the sampling rate
// (the bits of a double, so every rate, NaN and infinities included), the rest is the
// examination file, analysed as examtool analyses it, then written as CSV and as EDF+.

#include <stdlib.h>
#include <unistd.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double rateHz = 0;
    if (size < sizeof rateHz) {
        return 0;
    }
    std::memcpy(&rateHz, data, sizeof rateHz);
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
        // A rate the writer refuses.
    }
    try {
        examview::exportEdf(analysis, rateHz, outputFolder() + "/samples.edf");
    } catch (const examview::ExportError&) {
    }
    return 0;
}
