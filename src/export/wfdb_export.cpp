#include "export/wfdb_export.h"

#include <algorithm>
#include <vector>

#include "examview/version.h"
#include "export/export_error.h"
#include "export/transliteration.h"
#include "export/unit_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// MIT annotation codes.
constexpr int kNormal = 1;
constexpr int kNote = 22;
constexpr int kSkip = 59;
constexpr int kChannel = 62;
constexpr int kAux = 63;
constexpr int kMaxInterval = 1023;  // what the 10 bits of an annotation word hold
constexpr std::size_t kMaxAuxBytes = 255;

// Raw counts are WFDB's analog-to-digital units, "adu", since a missing unit would read as
// millivolts.
std::string unitWord(const std::string& unit) {
    const std::string word = exportUnit(unit);
    return word.empty() ? "adu" : word;
}

// What a WFDB record name may hold: Latin letters, digits, _, - and ~.
bool recordNameCharacter(char c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '~';
}

bool validRecordName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), recordNameCharacter);
}

void putWord(std::string& bytes, unsigned word) {
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>((word >> 8) & 0xFF);
}

void putAnnotation(std::string& bytes, int code, unsigned interval) {
    putWord(bytes, static_cast<unsigned>(code) << 10 | interval);
}

// The gaps from the record's start reach no time before its first sample, and a sample past its
// last or a signal it does not have would point a reader at nothing.
void checkEncodable(const ExportAnnotation& annotation) {
    if (annotation.sample < 1 || annotation.sample > kSamplesPerChannel) {
        throw ExportError("a WFDB annotation lies on one of the samples 1 to " +
                          std::to_string(kSamplesPerChannel) + ", not on sample " +
                          std::to_string(annotation.sample) + " (\"" + annotation.text + "\")");
    }
    if (annotation.channel < 0 || annotation.channel > 3) {
        throw ExportError("a WFDB annotation lies on signal 1, 2 or 3 or on none, not on signal " +
                          std::to_string(annotation.channel) + " (\"" + annotation.text + "\")");
    }
}

}  // namespace

std::string wfdbRecordName(const std::string& name) {
    std::string record = toAscii(name);
    std::replace_if(
        record.begin(), record.end(), [](char c) { return !recordNameCharacter(c); }, '_');
    return record;
}

std::string wfdbHeader(const ExportContent& content, const std::string& recordName) {
    if (!validRecordName(recordName)) {
        throw ExportError(
            "a WFDB record name holds only Latin letters, digits, _, - and ~, not \"" + recordName +
            "\"");
    }
    std::string header = recordName + " 3 " + numberText(content.rate.hz(), 12) + " " +
                         std::to_string(kSamplesPerChannel);
    if (const auto& start = content.start) {
        header += ' ' + integerText(start->hour, 2) + ':' + integerText(start->minute, 2) + ':' +
                  integerText(start->second, 2) + ' ' + integerText(start->day, 2) + '/' +
                  integerText(start->month, 2) + '/' + integerText(start->year, 4);
    }
    header += '\n';
    for (int channel = 1; channel <= 3; ++channel) {
        const ExportChannel& description = content.channels[static_cast<std::size_t>(channel - 1)];
        const auto& samples = channelOf(content.record, channel).samples;
        int checksum = 0;
        for (const std::int16_t sample : samples) {
            checksum = (checksum + sample) & 0xFFFF;
        }
        header += recordName + ".dat 16 " + numberText(1 / description.gain.value(), 12) + "(0)/" +
                  unitWord(description.unit) + " 16 0 " + std::to_string(samples.front()) + " " +
                  std::to_string(static_cast<std::int16_t>(checksum)) + " 0 " +
                  toAscii(description.label) + "\n";
    }
    // A comment line after the signals: what wrote the record.
    header += std::string("# Examview ") + kVersion + "\n";
    return header;
}

std::string wfdbSignals(const ExportContent& content) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kSamplesPerChannel) * 6);
    for (int k = 1; k <= kSamplesPerChannel; ++k) {
        for (int channel = 1; channel <= 3; ++channel) {
            putWord(bytes,
                    static_cast<std::uint16_t>(channelOf(content.record, channel).sampleAt(k)));
        }
    }
    return bytes;
}

std::string wfdbAnnotations(const ExportContent& content) {
    // Each annotation is stored as the gap from the one before it, which cannot be negative.
    std::vector<ExportAnnotation> annotations = content.annotations;
    sortAnnotations(annotations);
    for (const ExportAnnotation& annotation : annotations) {
        checkEncodable(annotation);
    }
    std::string bytes;
    std::int64_t time = 0;  // WFDB counts samples from 0
    int chan = 0;
    for (const ExportAnnotation& annotation : annotations) {
        const std::int64_t at = annotation.sample - 1;
        std::int64_t interval = at - time;
        time = at;
        if (interval > kMaxInterval) {
            // The long interval in PDP-11 order: the high 16 bits first.
            putAnnotation(bytes, kSkip, 0);
            putWord(bytes, static_cast<unsigned>(interval >> 16) & 0xFFFF);
            putWord(bytes, static_cast<unsigned>(interval) & 0xFFFF);
            interval = 0;
        }
        putAnnotation(bytes, annotation.beat ? kNormal : kNote, static_cast<unsigned>(interval));
        const int signal = annotation.channel > 0 ? annotation.channel - 1 : 0;
        if (signal != chan) {
            putAnnotation(bytes, kChannel, static_cast<unsigned>(signal));
            chan = signal;
        }
        if (!annotation.beat || annotation.text != kBeatAnnotation) {
            const std::string aux = annotation.text.substr(0, kMaxAuxBytes);
            putAnnotation(bytes, kAux, static_cast<unsigned>(aux.size()));
            bytes += aux;
            if (aux.size() % 2 != 0) {
                bytes += '\0';
            }
        }
    }
    putWord(bytes, 0);
    return bytes;
}

}  // namespace examview
