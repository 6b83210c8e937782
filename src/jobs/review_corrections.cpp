#include "jobs/review_corrections.h"

#include "corrections/corrected_beats.h"

namespace examview {

ReviewCorrections reviewCorrections(const JobInput& input, const FileOptions& options) {
    ReviewCorrections corrections;
    corrections.file = correctionsFileOf(input.file, "");
    try {
        if (!corrections.file.empty())
            corrections.loaded = readCorrections(corrections.file);
    } catch (const CorrectionsError& error) {
        // The file stays as it is until a save, which asks before it replaces the file.
        corrections.refusal = error.what();
    }
    if (!corrections.loaded.stamp) {
        corrections.loaded = LoadedCorrections{};
        corrections.loaded.corrections.rateHz = options.rateHz;
        corrections.loaded.corrections.bRule = nameOf(options.beat.bRule);
    }
    return corrections;
}

}  // namespace examview
