/*
 * Gathers the files a run must not overwrite and turns a clash between them and the outputs into a
 * usage error. A command's callback lists the sheets and the output sets, with runSheets and
 * oneOutputSets where they fit, and hands both to refuseOutputClashes, which has to run before the
 * first output is written.
 */
#include "examtool_app/output_refusals.h"

#include <algorithm>

#include "corrections/corrections_file.h"
#include "output/output_error.h"

namespace examview {

std::vector<RunSheet> runSheets(const CorrectionsOption& corrections,
                                const CalibrationOptions* calibration) {
    std::vector<RunSheet> sheets{{corrections.file(), "the corrections file of --corrections"}};
    if (calibration) {
        sheets.emplace_back(calibration->sheet(), "the calibration sheet");
    }
    return sheets;
}

void refuseOutputClashes(const BatchOptions& batch, const std::vector<RunSheet>& sheets,
                         const std::vector<std::vector<NamedOutput>>& sets) {
    // Standard output alone clashes with no file: the inputs, however many, need not be looked
    // up one by one before the first of them begins.
    const bool writesFiles = std::any_of(sets.begin(), sets.end(), [](const auto& set) {
        return std::any_of(set.begin(), set.end(), [](const NamedOutput& output) {
            return !output.path.empty() && output.path != "-";
        });
    });
    if (!writesFiles) {
        return;
    }
    OutputChecks checks;
    // Everything to be kept is registered before the first set is checked, so that each set is
    // held against all of it.
    keepInputsAndCorrections(checks, batch.files);
    for (const auto& [path, what] : sheets) {
        checks.keep(path, what);
    }
    try {
        for (const std::vector<NamedOutput>& set : sets) {
            checks.check(set);
        }
    } catch (const OutputError& error) {
        throw CLI::ValidationError(error.what());
    }
}

std::vector<std::vector<NamedOutput>> oneOutputSets(const BatchOptions& batch,
                                                    const std::string& extension) {
    std::vector<std::vector<NamedOutput>> sets;
    for (std::size_t index = 0; index < batch.files.size(); ++index) {
        try {
            // A file whose outputPath throws adds no set, so a position in sets is not a file
            // index: when the second of three files fails, sets[1] belongs to the third.
            sets.push_back({{outputPath(batch, index, extension, ""), "--output"}});
        } catch (const std::exception&) {
            // Said as that file's error when the batch runs.
        }
    }
    return sets;
}

}  // namespace examview
