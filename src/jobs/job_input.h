#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "exam/exam_record.h"

namespace examview {

// The examination a job works on: read by the job from `file` ("-" standard input), or already
// read (`record`, from an input of `inputBytes`). `file` is also where its corrections lie beside
// it ("" for bytes, and "-", have none).
struct JobInput {
    std::string file;
    std::shared_ptr<const ExamRecord> record;  // null: the job reads `file`
    std::uint64_t inputBytes = 0;

    // The examination at `file`, for the job to read.
    static JobInput atPath(std::string file) { return {std::move(file), nullptr, 0}; }
};

// What a job takes for one examination besides the examination itself.
struct FileOptions {
    double rateHz = 0;
    Calibration calibration;
    BeatOptions beat;
    // Which corrections the beats follow (corrections/corrected_beats.h): "" the file beside the
    // examination, kNoCorrections none, else that file.
    std::string corrections;
};

}  // namespace examview
