#include "export/csv_export.h"

#include <filesystem>

#include "exam/shown_text.h"
#include "export/unit_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// A sample's time in seconds, the first sample at 0.
void appendSeconds(std::string& out, std::int32_t sample, double rateHz) {
    appendFixed(out, (sample - 1) / rateHz, 6);
}

std::string neutralised(const std::string& text) {
    const bool formula =
        !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
    return formula ? "'" + text : text;
}

std::string quoted(const std::string& text) {
    std::string cell = "\"";
    for (const char c : text) {
        cell += c == '"' ? "\"\"" : std::string(1, c);
    }
    return cell + '"';
}

}  // namespace

std::string csvText(const std::string& text) {
    const std::string cell = neutralised(text);
    return cell.find_first_of(",\"\r\n") == std::string::npos ? cell : quoted(cell);
}

std::string csvQuoted(const std::string& text) {
    return quoted(neutralised(withInvalidUtf8Escaped(text)));
}

std::string markersCsvPath(const std::string& samplesPath) {
    std::filesystem::path path(samplesPath);
    const std::string extension = path.extension().string();
    path.replace_filename(path.stem().string() + "-markers" + extension);
    return path.string();
}

std::string csvSamples(const ExportContent& content) {
    std::string csv = "sample,time_s";
    for (const ExportChannel& channel : content.channels) {
        const std::string unit = exportUnit(channel.unit);
        csv += ',' + csvText(unit.empty() ? channel.label : channel.label + " [" + unit + "]");
    }
    csv += '\n';
    const double rateHz = content.rate.hz();
    // Each row is written in place: the file has 7000 of them, and a batch writes many files.
    constexpr std::size_t kRowBytes = 48;
    csv.reserve(csv.size() + kSamplesPerChannel * kRowBytes);
    for (int k = 1; k <= kSamplesPerChannel; ++k) {
        appendInteger(csv, k);
        csv += ',';
        appendSeconds(csv, k, rateHz);
        for (int channel = 1; channel <= 3; ++channel) {
            const Decimal& gain = content.channels[static_cast<std::size_t>(channel - 1)].gain;
            csv += ',';
            appendExactDecimal(csv, channelOf(content.record, channel).sampleAt(k) * gain.digits,
                               gain.exponent);
        }
        csv += '\n';
    }
    return csv;
}

std::string csvMarkers(const ExportContent& content) {
    std::string csv = "kind,sample,time_s\n";
    const double rateHz = content.rate.hz();
    for (const ExportAnnotation& annotation : content.annotations) {
        csv += csvText(annotation.text);
        csv += ',';
        appendInteger(csv, annotation.sample);
        csv += ',';
        appendSeconds(csv, annotation.sample, rateHz);
        csv += '\n';
    }
    return csv;
}

}  // namespace examview
