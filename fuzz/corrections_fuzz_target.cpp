// A corrections file of any bytes, read; what is read is written and read back the same (the
// keys it does not know as well, and no other warning than theirs), and
// applied to the beats of a flat record, so that corrected points anywhere (B after X, C on the
// first sample, every beat set aside, beats added and removed) are evaluated, the averaged
// beat's points too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/apply_corrections.h"
#include "corrections/corrections_json.h"

namespace {

// The same points and flags; texts (the rule, the stamps) may have been made UTF-8 on writing.
bool samePoints(const examview::Corrections& a, const examview::Corrections& b) {
    if (a.rateHz != b.rateHz || a.beats.size() != b.beats.size())
        return false;
    for (std::size_t i = 0; i < a.beats.size(); ++i) {
        const examview::BeatCorrection& x = a.beats[i];
        const examview::BeatCorrection& y = b.beats[i];
        if (x.r != y.r || x.q != y.q || x.b != y.b || x.c != y.c || x.x != y.x ||
            x.setAside != y.setAside || x.unknown != y.unknown)
            return false;
    }
    const examview::AverageCorrection& x = a.average;
    const examview::AverageCorrection& y = b.average;
    return x.q == y.q && x.b == y.b && x.c == y.c && x.x == y.x && x.unknown == y.unknown &&
           a.unknown == b.unknown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    examview::ParsedCorrections loaded;
    try {
        loaded = examview::parseCorrections(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.beats.json");
    } catch (const examview::CorrectionsError&) {
        return 0;
    }
    const std::string text = examview::correctionsText(loaded.corrections);
    const examview::ParsedCorrections again = examview::parseCorrections(text, "again.beats.json");
    if (!samePoints(loaded.corrections, again.corrections) ||
        examview::correctionsText(again.corrections) != text ||
        again.warnings.size() > loaded.warnings.size())
        std::abort();

    // Beats every 800 samples at the rate of the file, found with no point but R.
    const examview::ExamRecord record{};
    std::vector<examview::BeatPoints> found;
    for (int r = 300; r <= examview::kSamplesPerChannel; r += 800) {
        examview::BeatPoints beat;
        beat.r = r;
        found.push_back(beat);
    }
    const examview::CorrectedAnalysis corrected =
        examview::evaluateCorrected(record, loaded.corrections.rateHz, found, loaded.corrections);
    // Beats a user added come in and those removed go; what stays is each beat once, in the
    // order of its R, each point inside the record.
    int lastR = 0;
    for (const examview::Beat& beat : corrected.analysis.beats) {
        if (!beat.r || *beat.r <= lastR)
            std::abort();
        lastR = *beat.r;
        for (const std::optional<int>& point : {beat.q, beat.b, beat.c, beat.x}) {
            if (point && (*point < 1 || *point > examview::kSamplesPerChannel))
                std::abort();
        }
    }
    return 0;
}
