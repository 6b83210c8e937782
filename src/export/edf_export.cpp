#include "export/edf_export.h"

#include <algorithm>
#include <array>

#include "export/edf_annotations.h"
#include "export/edf_scaling.h"
#include "export/export_error.h"
#include "export/transliteration.h"
#include "export/unit_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

constexpr int kExamSignals = 3;
constexpr std::size_t kLabelChars = 16;
constexpr std::size_t kUnitChars = 8;
// The patient, recording, transducer and prefilter fields.
constexpr std::size_t kIdentificationChars = 80;
constexpr std::size_t kSignalReservedChars = 32;
constexpr std::size_t kSignalFields = 10;
constexpr std::size_t kNumberChars = 8;
constexpr int kUnknownYear = 1985;
constexpr int kHeaderBytesPerSignal = 256;
constexpr int kDurationExponent = -5;  // a record lasts whole 10 us
const std::string kUnknownSexAndBirthdate = " X X ";
const std::string kAnnotationLabel = "EDF Annotations";

// A field of the header: ASCII from space to tilde, padded with spaces.
std::string field(const std::string& text, std::size_t chars) {
    std::string padded = text.substr(0, chars);
    for (char& c : padded) {
        if (c < ' ' || c > '~') {
            c = ' ';
        }
    }
    padded.resize(chars, ' ');
    return padded;
}

std::string numberField(const Decimal& number) {
    return field(exactDecimalText(number.digits, number.exponent), kNumberChars);
}

std::string numberField(std::int64_t number) {
    return field(std::to_string(number), kNumberChars);
}

// An EDF+ subfield: no spaces in it, "X" when unknown.
std::string subfield(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text.empty() ? "X" : text;
}

// `text` cut to `chars` for a field of the header, and said in `cuts` when that loses any.
std::string fitted(const std::string& text, std::size_t chars, const std::string& what,
                   std::vector<std::string>& cuts) {
    if (text.size() <= chars) {
        return text;
    }
    const std::string kept = text.substr(0, chars);
    cuts.push_back(what + " \"" + text + "\" is cut to " + std::to_string(chars) +
                   " characters for EDF+: \"" + kept + "\"");
    return kept;
}

// The patient field: code, sex, birthdate and the name in Latin letters, cut to fit its 80
// characters; the name unknown ("X") when it has no Latin form, said in `cuts` unless the
// record holds no name at all.
std::string patientField(const ExportContent& content, std::vector<std::string>& cuts) {
    const std::string code = subfield(content.patientCode);
    std::string name = toAscii(content.patientName);
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    if (blank && !content.patientName.empty()) {
        cuts.push_back("the patient name has no Latin form; EDF+ states it as unknown (X)");
    }
    const std::size_t room =
        kIdentificationChars -
        std::min(kIdentificationChars, code.size() + kUnknownSexAndBirthdate.size());
    name = blank ? "" : fitted(name, room, "the patient name", cuts);
    return field(code + kUnknownSexAndBirthdate + subfield(name), kIdentificationChars);
}

std::string recordingField(const ExportContent& content) {
    static const std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string startdate = "X";
    if (const auto& start = content.start) {
        startdate = integerText(start->day, 2) + '-' +
                    kMonths[static_cast<std::size_t>(start->month - 1)] + '-' +
                    integerText(start->year, 4);
    }
    return field("Startdate " + startdate + " X X " + kEdfEquipment, kIdentificationChars);
}

std::string rateText(const SampleRate& rate) {
    // A rate that sampleRateOf made is always a decimal.
    const Decimal hz = decimalOf(rate.hz()).value();
    return exactDecimalText(hz.digits, hz.exponent);
}

// The scalings that state every channel's gain, exactly where they can.
std::array<EdfScaling, kExamSignals> scalingsOf(const ExportContent& content) {
    std::array<EdfScaling, kExamSignals> scalings;
    for (int signal = 0; signal < kExamSignals; ++signal) {
        const Decimal& gain = content.channels[static_cast<std::size_t>(signal)].gain;
        const Channel& channel = channelOf(content.record, signal + 1);
        const std::optional<EdfScaling> scaling = edfScaling(channel, gain);
        if (!scaling) {
            const Decimal nearest = nearestEdfGain(channel, gain);
            throw ExportError("the gain " + exactDecimalText(gain.digits, gain.exponent) +
                              " of channel " + std::to_string(signal + 1) +
                              " gives no physical range that EDF's eight characters state to "
                              "within one count; the nearest gain that does: " +
                              exactDecimalText(nearest.digits, nearest.exponent));
        }
        scalings[static_cast<std::size_t>(signal)] = *scaling;
    }
    return scalings;
}

// The signal header: label, transducer, unit, physical and digital minimum and maximum,
// prefilter, samples per record and a reserved field, each field for every signal in turn.
std::string signalHeader(const ExportContent& content, const EdfAnnotationPlan& plan,
                         const std::array<EdfScaling, kExamSignals>& scalings,
                         std::vector<std::string>& cuts) {
    const int signals = kExamSignals + plan.signals;
    std::vector<std::array<std::string, kSignalFields>> fields;
    const std::string none = field("", kIdentificationChars);
    const std::string reserved = field("", kSignalReservedChars);
    for (int signal = 0; signal < signals; ++signal) {
        if (signal >= kExamSignals) {
            fields.push_back({field(kAnnotationLabel, kLabelChars), none, field("", kUnitChars),
                              numberField(-1), numberField(1), numberField(-32768),
                              numberField(32767), none, numberField(plan.signalBytes / 2),
                              reserved});
            continue;
        }
        const ExportChannel& channel = content.channels[static_cast<std::size_t>(signal)];
        const EdfScaling& scaling = scalings[static_cast<std::size_t>(signal)];
        const std::string of = " of channel " + std::to_string(signal + 1);
        fields.push_back(
            {field(fitted(toAscii(channel.label), kLabelChars, "the label" + of, cuts),
                   kLabelChars),
             none,
             field(fitted(exportUnit(channel.unit), kUnitChars, "the unit" + of, cuts), kUnitChars),
             numberField(scaling.physicalMin), numberField(scaling.physicalMax),
             numberField(scaling.digitalMin), numberField(scaling.digitalMax), none,
             numberField(plan.layout.samplesPerRecord), reserved});
    }
    std::string header;
    for (std::size_t column = 0; column < kSignalFields; ++column) {
        for (const auto& signal : fields) {
            header += signal[column];
        }
    }
    return header;
}

void putSample(std::string& bytes, std::int16_t sample) {
    const auto word = static_cast<std::uint16_t>(sample);
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
}

}  // namespace

EdfExport edfExport(const ExportContent& content) {
    const std::optional<EdfAnnotationPlan> plan =
        edfAnnotationPlan(content.rate, content.annotations);
    if (!plan && edfRecordLayouts(content.rate).empty()) {
        throw ExportError("a rate of " + rateText(content.rate) +
                          " Hz fits no EDF data record of whole samples and an exact duration "
                          "up to 60 s");
    }
    if (!plan) {
        throw ExportError("the annotations crowd more than EDF's 64 annotation signals hold");
    }
    const EdfRecordLayout& layout = plan->layout;
    const std::array<EdfScaling, kExamSignals> scalings = scalingsOf(content);
    EdfExport edf;
    const int signals = kExamSignals + plan->signals;
    const RecordStart start = content.start.value_or(RecordStart{kUnknownYear, 1, 1});
    const std::string when = integerText(start.day, 2) + '.' + integerText(start.month, 2) + '.' +
                             integerText(start.year % 100, 2) + integerText(start.hour, 2) + '.' +
                             integerText(start.minute, 2) + '.' + integerText(start.second, 2);
    std::string& bytes = edf.bytes;
    bytes = field("0", 8) + patientField(content, edf.cuts) + recordingField(content) + when +
            numberField(kHeaderBytesPerSignal * (signals + 1)) + field("EDF+C", 44) +
            numberField(layout.records) +
            numberField(Decimal{layout.durationTenMicroseconds, kDurationExponent}) +
            field(std::to_string(signals), 4) + signalHeader(content, *plan, scalings, edf.cuts);
    for (int record = 0; record < layout.records; ++record) {
        const int first = record * layout.samplesPerRecord;
        for (int channel = 1; channel <= kExamSignals; ++channel) {
            const auto& samples = channelOf(content.record, channel).samples;
            for (int k = first; k < first + layout.samplesPerRecord; ++k) {
                // The last record is padded with the last sample, so no step appears at the end.
                putSample(bytes,
                          samples[static_cast<std::size_t>(std::min(k, kSamplesPerChannel - 1))]);
            }
        }
        bytes += plan->records[static_cast<std::size_t>(record)];
    }
    return edf;
}

}  // namespace examview
