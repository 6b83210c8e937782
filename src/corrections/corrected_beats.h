#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// A beat analysis with the user's corrections applied, and where they came from.
struct CorrectedBeats {
    BeatAnalysis analysis;
    std::string correctionsFile;        // empty: none was followed
    std::vector<std::string> warnings;  // in words for the user, without the file's name

    // The warnings as a file's outcome tells them: "NAME.beats.json: ...".
    std::vector<std::string> namedWarnings() const;
};

// The warnings of the corrections file `file` as an outcome tells them: "NAME.beats.json: ...".
std::vector<std::string> correctionsWarnings(const std::string& file,
                                             const std::vector<std::string>& warnings);

// Which corrections an analysis follows: "" the file beside each input (NAME.beats.json, when it
// is there), kNoCorrections none, anything else that file, for one input only.
constexpr const char* kNoCorrections = "none";

// Why `choice` cannot serve `inputs` inputs (a FILE for several), or "".
std::string correctionsChoiceError(const std::string& choice, std::size_t inputs);

// The corrections file that `choice` names for `input` ("" or "-" when it has no file beside it:
// bytes, standard input): "" when it follows none.
std::string correctionsFileOf(const std::string& input, const std::string& choice);

// The beats of `record`, read from `input` ("" or "-" when it has no file beside it: bytes,
// standard input), at `rateHz`, with the corrections that `choice` names applied, their saved
// calibration and B rule where `calibration` and `options` leave them open (withSaved,
// withSavedRule). Throws CorrectionsError for a corrections file that cannot be read or is not one,
// and for a FILE that is missing.
CorrectedBeats analyzeCorrected(const ExamRecord& record, const std::string& input, double rateHz,
                                const Calibration& calibration, const BeatOptions& options,
                                const std::string& choice);

}  // namespace examview
