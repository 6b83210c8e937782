#include "corrections/corrected_beats.h"

#include "corrections/apply_corrections.h"
#include "corrections/corrections_file.h"

namespace examview {

std::string correctionsChoiceError(const std::string& choice, std::size_t inputs) {
    return !choice.empty() && choice != kNoCorrections && inputs > 1
               ? "--corrections FILE takes one input; with several, each follows its "
                 "NAME.beats.json"
               : std::string();
}

std::string correctionsFileOf(const std::string& input, const std::string& choice) {
    const bool beside = choice.empty();
    // Standard input and bytes have no file beside them.
    return choice == kNoCorrections || (beside && (input.empty() || input == "-")) ? std::string()
           : beside ? correctionsPathFor(input)
                    : choice;
}

CorrectedBeats analyzeCorrected(const ExamRecord& record, const std::string& input, double rateHz,
                                const Calibration& calibration, const BeatOptions& options,
                                const std::string& choice) {
    CorrectedBeats result;
    const bool beside = choice.empty();
    const std::string path = correctionsFileOf(input, choice);
    LoadedCorrections loaded;
    if (!path.empty()) {
        try {
            loaded = readCorrections(path);
        } catch (const CorrectionsError& error) {
            throw CorrectionsError(std::string(error.what()) +
                                   " (--corrections none analyses without it)");
        }
        if (!loaded.stamp && !beside)
            throw CorrectionsError(path + ": no such corrections file");
    }
    if (!loaded.stamp) {
        result.analysis = evaluateBeats(record, rateHz, findBeatPoints(record, rateHz, options),
                                        calibration, options);
        return result;
    }
    const BeatOptions used = withSavedRule(options, loaded.corrections.calibration);
    CorrectedAnalysis corrected =
        evaluateCorrected(record, rateHz, findBeatPoints(record, rateHz, used), loaded.corrections,
                          calibration, used);
    result.analysis = std::move(corrected.analysis);
    result.correctionsFile = path;
    result.warnings = std::move(loaded.warnings);
    result.warnings.insert(result.warnings.end(), corrected.warnings.begin(),
                           corrected.warnings.end());
    return result;
}

std::vector<std::string> CorrectedBeats::namedWarnings() const {
    return correctionsWarnings(correctionsFile, warnings);
}

std::vector<std::string> correctionsWarnings(const std::string& file,
                                             const std::vector<std::string>& warnings) {
    std::vector<std::string> named;
    for (const std::string& warning : warnings)
        named.push_back(file + ": " + warning);
    return named;
}

}  // namespace examview
