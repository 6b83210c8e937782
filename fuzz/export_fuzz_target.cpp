// The writers of an export with whatever examtool may give them: the first 8 bytes are the
// sampling rate (the bits of a double; one outside the tool's 0.001 Hz to 1 MHz, NaN and the
// infinities included, is folded into that range), the rest is the examination file, read from
// memory and analysed as examtool analyses it, then written with the window's markers as EDF+,
// WFDB or CSV, by the remainder of the rate's bits.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "analysis/exam_analysis.h"
#include "analysis/window_marker_annotations.h"
#include "beats/beat_analysis.h"
#include "exam/exam_file.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/export_annotations.h"
#include "export/export_error.h"
#include "export/wfdb_export.h"

namespace {

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

double rateOf(const std::uint8_t* data) {
    double rateHz = 0;
    std::memcpy(&rateHz, data, sizeof rateHz);
    if (examview::isValidRateHz(rateHz)) {
        return rateHz;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    // Spread over the range by decades, so that low and high rates are as likely.
    const double decades = std::log10(examview::kMaxRateHz / examview::kMinRateHz);
    return examview::kMinRateHz *
           std::pow(10.0, decades * static_cast<double>(bits % 1000003) / 1000003);
}

// A CSV holds its heading and one row per sample, and a row per annotation beside it.
void checkCsv(const examview::ExportContent& content) {
    if (lineCount(examview::csvSamples(content)) != 1 + examview::kSamplesPerChannel ||
        lineCount(examview::csvMarkers(content)) != 1 + content.annotations.size()) {
        std::abort();
    }
}

// Every rate of the range has a WFDB record: two bytes a sample of each channel, annotations
// closed by their end mark, a header of five lines.
void checkWfdb(const examview::ExportContent& content) {
    const std::string atr = examview::wfdbAnnotations(content);
    if (examview::wfdbSignals(content).size() != 6u * examview::kSamplesPerChannel ||
        atr.size() < 2 || atr.compare(atr.size() - 2, 2, std::string(2, '\0')) != 0 ||
        lineCount(examview::wfdbHeader(content, "fuzz")) != 5) {
        std::abort();
    }
}

void checkEdf(const examview::ExportContent& content) {
    try {
        // The header and whole records of three channels and the annotation signals.
        const std::string edf = examview::edfExport(content).bytes;
        const std::size_t signals = std::stoul(edf.substr(252, 4));
        const std::size_t records = std::stoul(edf.substr(236, 8));
        // Each signal's samples per record, two bytes each; the annotation signals are as wide
        // as their longest record needs.
        std::size_t recordBytes = 0;
        for (std::size_t i = 0; i < signals; ++i) {
            recordBytes += 2 * std::stoul(edf.substr(256 + signals * 216 + i * 8, 8));
        }
        if (signals < 4 || edf.size() != 256 * (signals + 1) + records * recordBytes) {
            std::abort();
        }
    } catch (const examview::ExportError&) {
        // A rate that fits no EDF data record of whole samples and an exact duration.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    const double rateHz = rateOf(data);
    examview::ExamRecord record;
    try {
        record = examview::readExamBytes(std::string_view(
            reinterpret_cast<const char*>(data + sizeof rateHz), size - sizeof rateHz));
    } catch (const examview::ExamInputError&) {
        return 0;  // shorter than a record: examtool exports nothing
    }
    const examview::ExamAnalysis analysis = examview::analyzeExamRecord("fuzz.dat", record);
    examview::ExportSettings settings;
    settings.rateHz = rateHz;
    // Every rate of the range has content, with the window's markers.
    const examview::ExportContent content = examview::exportContentOf(
        analysis.record, analysis.header, settings, examview::windowMarkerAnnotations(analysis));
    // One format an input, by the remainder of the rate's bits, so that the fuzzer tries three
    // times the inputs: rates a bit apart meet every format, and every bit still moves the rate.
    static void (*const kFormats[])(const examview::ExportContent&) = {checkEdf, checkWfdb,
                                                                       checkCsv};
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    kFormats[bits % std::size(kFormats)](content);
    return 0;
}
