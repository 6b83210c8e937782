#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_point.h"
#include "exam/exam_record.h"
#include "exam/record_start.h"
#include "export/decimal.h"
#include "export/sample_rate.h"

namespace examview {

// How a channel is named and scaled in an export: physical value = counts x gain, in `unit`.
struct ExportChannel {
    std::string label;  // UTF-8
    std::string unit;   // UTF-8; empty for raw counts
    Decimal gain{1, 0};
};

// The text of an accepted beat's R; one set aside says more.
inline const std::string kBeatAnnotation = pointLetter(BeatPoint::R);

// A point of the recording that an export names: an R peak, a B point, a window's Z, ...
struct ExportAnnotation {
    std::int32_t sample = 0;  // 1 to 7000
    std::string text;         // UTF-8
    int channel = 0;          // the channel (1 to 3) it lies on; 0 for none
    bool beat = false;        // a QRS complex of the beat analysis
};

// Everything that an export writes, whatever the format.
struct ExportContent {
    ExamRecord record;
    std::string patientName;  // UTF-8, as the window shows it
    std::string patientCode;  // the registration number
    std::optional<RecordStart> start;
    SampleRate rate;
    std::array<ExportChannel, 3> channels;
    std::vector<ExportAnnotation> annotations;  // in ascending order of sample
};

// The channels as they are named when nothing else is asked: "Channel 1" to "Channel 3" in raw
// counts.
std::array<ExportChannel, 3> defaultExportChannels();

// The annotations in ascending order of sample; those at one sample keep their order.
void sortAnnotations(std::vector<ExportAnnotation>& annotations);

}  // namespace examview
