// The writers of an export with whatever content examtool may hand them, built straight from the
// input: the first 8 bytes are the sampling rate (the bits of a double; one outside the tool's
// 0.001 Hz to 1 MHz, NaN and the infinities included, is folded into that range), the next 56544
// the examination record, and the rest a list of entries, each a tag byte and then
//   - tag below 0x80, an annotation: its sample (2 bytes, little-endian, folded into 1 to 7000),
//     its text's length (2 bytes) and text; the tag's low 2 bits are its channel (0 to 3), bit 2
//     makes it a beat;
//   - tag from 0x80, a channel setting as examtool takes it, "N=TEXT": its text's length (2 bytes)
//     and text; bits 0 and 1 give N (0 is channel 1), bits 2 and 3 the label, unit or gain. One
//     that examtool would refuse is left out.
// A text longer than what is left takes the rest. The annotations reach the content in any order,
// with duplicates, as a caller may hand them in; the content is written as EDF+, WFDB or CSV, by
// the remainder of the rate's bits.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "exam/exam_file.h"
#include "exam/header_texts.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/export_annotations.h"
#include "export/export_error.h"
#include "export/export_options.h"
#include "export/wfdb_export.h"

namespace {

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

double rateOf(const std::uint8_t* data) {
    double rateHz = 0;
    std::memcpy(&rateHz, data, sizeof rateHz);
    if (examview::kRateRange.contains(rateHz)) {
        return rateHz;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    // Spread over the range by decades, so that low and high rates are as likely.
    const double decades = std::log10(examview::kRateRange.highHz / examview::kRateRange.lowHz);
    return examview::kRateRange.lowHz *
           std::pow(10.0, decades * static_cast<double>(bits % 1000003) / 1000003);
}

// The rows of a CSV: its line ends outside quoted cells, where a text's own line breaks stay.
std::size_t csvRowCount(const std::string& csv) {
    std::size_t rows = 0;
    bool quoted = false;
    for (const char c : csv) {
        quoted = quoted != (c == '"');
        rows += !quoted && c == '\n' ? 1 : 0;
    }
    return quoted ? 0 : rows;
}

// A CSV holds its heading and one row per sample, and a row per annotation beside it.
void checkCsv(const examview::ExportContent& content) {
    if (csvRowCount(examview::csvSamples(content)) != 1 + examview::kSamplesPerChannel ||
        csvRowCount(examview::csvMarkers(content)) != 1 + content.annotations.size()) {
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

// Two bytes, little-endian, taken from the front of `bytes` (those there are).
unsigned takeWord(std::string_view& bytes) {
    unsigned value = 0;
    for (int shift = 0; shift < 16 && !bytes.empty(); shift += 8) {
        value |= static_cast<unsigned>(static_cast<std::uint8_t>(bytes.front())) << shift;
        bytes.remove_prefix(1);
    }
    return value;
}

// A text's length and the text, taken from the front of `bytes`.
std::string takeText(std::string_view& bytes) {
    const std::size_t length = std::min<std::size_t>(takeWord(bytes), bytes.size());
    const std::string text(bytes.substr(0, length));
    bytes.remove_prefix(length);
    return text;
}

// What the entries after the record hand to the content.
struct Entries {
    std::vector<examview::ExportAnnotation> annotations;
    std::vector<std::string> settings[3];  // labels, units, gains, each "N=TEXT"
};

Entries entriesOf(std::string_view bytes) {
    static const examview::ChannelSettingKind kKinds[] = {examview::ChannelSettingKind::Label,
                                                          examview::ChannelSettingKind::Unit,
                                                          examview::ChannelSettingKind::Gain};
    Entries entries;
    while (!bytes.empty()) {
        const auto tag = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        if (tag < 0x80) {
            const int sample = static_cast<int>(takeWord(bytes) % examview::kSamplesPerChannel) + 1;
            entries.annotations.push_back({sample, takeText(bytes), tag & 3, (tag & 4) != 0});
        } else {
            const auto kind = static_cast<std::size_t>((tag >> 2) & 3) % 3;
            const std::string setting =
                std::string{static_cast<char>('1' + (tag & 3) % 3), '='} + takeText(bytes);
            if (examview::channelSettingError(setting, kKinds[kind]).empty()) {
                entries.settings[kind].push_back(setting);
            }
        }
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    const double rateHz = rateOf(data);
    const std::string_view rest(reinterpret_cast<const char*>(data + sizeof rateHz),
                                size - sizeof rateHz);
    examview::ExamRecord record;
    try {
        record = examview::readExamBytes(rest.substr(0, examview::kRecordSize));
    } catch (const examview::ExamInputError&) {
        return 0;  // shorter than a record: examtool exports nothing
    }
    const Entries entries = entriesOf(rest.substr(examview::kRecordSize));
    examview::ExportSettings settings;
    settings.rateHz = rateHz;
    settings.channels =
        examview::exportChannelsOf(entries.settings[0], entries.settings[1], entries.settings[2]);
    // The annotations handed in stand for the beat analysis and the window's markers alike.
    const examview::BeatAnalysis noBeats;
    const examview::ExportContent content = examview::exportContentOf(
        record, examview::headerTexts(record), settings, entries.annotations, &noBeats);
    // One format an input, by the remainder of the rate's bits, so that the fuzzer tries three
    // times the inputs: rates a bit apart meet every format, and every bit still moves the rate.
    static void (*const kFormats[])(const examview::ExportContent&) = {checkEdf, checkWfdb,
                                                                       checkCsv};
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    kFormats[bits % std::size(kFormats)](content);
    return 0;
}
