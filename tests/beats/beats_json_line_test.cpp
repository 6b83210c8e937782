/*
 * Compares the JSON lines that beatsJsonLine makes with a kept file, feeding it randomly drawn
 * analyses instead of measured ones. linesOfDrawnAnalyses seeds one Draw, whose analysis() is
 * built from beat(), summaryValue(), reasons() and texts(), and these in turn from real(),
 * sample() and chance(). They all take from a single generator, so a draw added, dropped or moved
 * shifts what the later ones get, and the kept file then has to be written anew. The test itself
 * either rewrites that file first or just reads it, then goes through both texts line by line.
 */
#include "beats/beats_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>

namespace examview {
namespace {

// Analyses of every shape the JSON line can hold, drawn from a seeded generator: points and
// values missing or at the ends of their ranges, reasons of every code, names and texts that need
// escaping. The lines they make are held to tests/beats/data/beats_json_lines.jsonl, written by
// the document-tree writer before the streaming one took its place; EXAMVIEW_UPDATE_GOLDEN=1
// writes it anew.
class Draw {
  public:
    // The standard fixes the output of mt19937_64 for a given seed, so the raw bits repeat from
    // run to run and between standard libraries.
    explicit Draw(std::uint64_t seed) : m_bits(seed) {}

    std::uint64_t bits() { return m_bits(); }
    // Gives 0 to count - 1; count must not be 0. A plain remainder is used because the results of
    // std::uniform_int_distribution are left to each library, which would tie the kept lines to
    // one of them.
    std::size_t below(std::size_t count) { return static_cast<std::size_t>(bits() % count); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 percent always. It takes one
    // draw whatever the outcome.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    // A value of any scale: from the noise of the arithmetic to beyond a double's decimals,
    // short decimals as measurements give, and the edges of the notations.
    double real() {
        // Both zeros are listed because they compare equal but differ in sign. 0.1 + 0.2 is not
        // the double nearest 0.3 and needs 17 digits to be told from it, and 123456789012345678
        // lies above 2^53, where not every whole number has a double of its own.
        static const double kEdges[] = {0.0,
                                        -0.0,
                                        1.0,
                                        72.0,
                                        0.0001,
                                        0.00001,
                                        0.000099999,
                                        1e14,
                                        1e15,
                                        99999999999999.9,
                                        123456789012345678.0,
                                        0.1 + 0.2,
                                        1.0 / 3,
                                        2.675,
                                        -0.05,
                                        0.0049999,
                                        std::numeric_limits<double>::max(),
                                        -std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::epsilon()};
        switch (below(4)) {
            case 0:
                return kEdges[below(std::size(kEdges))];
            case 1: {  // a short decimal: up to six digits, up to four decimals
                const double digits = static_cast<double>(below(1000000));
                static const double kScales[] = {1, 10, 100, 1000, 10000};
                // For example 12345 over 100 gives 123.45. Digits of 0 with the minus sign give
                // -0.0, so a negative zero can come from here as well as from the edges.
                return (chance(20) ? -digits : digits) / kScales[below(std::size(kScales))];
            }
            case 2: {  // any scale from 1e-30 to 1e30
                // The upper 53 bits, as many as a double's significand holds, times 2^-53 give a
                // fraction from 0 up to but not including 1, without rounding.
                const double fraction = static_cast<double>(bits() >> 11) * 0x1p-53;
                // below(61) is cast to int before 30 is taken off, since an unsigned 0 - 30 would
                // wrap round to a huge exponent.
                const double value = fraction * std::pow(10.0, static_cast<int>(below(61)) - 30);
                return chance(30) ? -value : value;
            }
            default: {  // any finite double, its bits at random
                // Infinities and NaN are drawn again. They are the patterns with all 11 exponent
                // bits set, one in 2048, so the loop seldom runs twice. The bits are copied with
                // memcpy because reading them through a double pointer would break the aliasing
                // rules.
                for (;;) {
                    const std::uint64_t pattern = bits();
                    double value = 0;
                    std::memcpy(&value, &pattern, sizeof value);
                    if (std::isfinite(value)) {
                        return value;
                    }
                }
            }
        }
    }
    // A missing value uses up only the draw of chance(), as real() runs just when a value is
    // wanted.
    std::optional<double> maybeReal() { return chance(25) ? std::nullopt : std::optional(real()); }

    int sample() {
        static const int kEdges[] = {0, 1, -1, std::numeric_limits<int>::max(),
                                     std::numeric_limits<int>::min()};
        // The ordinary samples run from 1 to 60000, so zero and negative ones come from the edges
        // alone.
        return chance(20) ? kEdges[below(std::size(kEdges))] : static_cast<int>(below(60000)) + 1;
    }
    std::optional<int> maybeSample() { return chance(20) ? std::nullopt : std::optional(sample()); }

    // Braces evaluate their items from left to right, so the code is drawn first and then the two
    // numbers in order. Function arguments in parentheses would have no such order.
    Reason reason() { return {kReasonCodes[below(std::size(kReasonCodes))], real(), real()}; }
    std::vector<Reason> reasons() {
        // Holds none to three reasons; the empty list is a case the writer has to meet too.
        std::vector<Reason> all(below(4));
        for (Reason& one : all) {
            one = reason();
        }
        return all;
    }

    // A text of pieces that JSON writes as they stand, escapes, or that are not UTF-8 (where
    // `anyBytes`: a file's name may hold any byte but '/' and NUL).
    std::string text(bool anyBytes) {
        // The pieces end at their NUL when appended, so no drawn text contains a NUL byte.
        static const char* const kPieces[] = {"ea_1_n.dat",
                                              " ",
                                              "/",
                                              "\"",
                                              "\\",
                                              "\n",
                                              "\t",
                                              "\r",
                                              "\b",
                                              "\f",
                                              "\x01",
                                              "\x1f",
                                              "\x7f",
                                              "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2",
                                              "\xe2\x82\xac",
                                              "\xf0\x9f\x98\x80",
                                              "\xc2\x9b",
                                              "{}",
                                              "[],:"};
        static const char* const kBadBytes[] = {
            "\xff", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"};
        std::string text;
        for (std::size_t piece = below(6); piece > 0; --piece) {
            // With anyBytes false the && stops before chance(), so these texts take no draw for it
            // and use kPieces alone.
            text += anyBytes && chance(25) ? kBadBytes[below(std::size(kBadBytes))]
                                           : kPieces[below(std::size(kPieces))];
        }
        return text;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> all(below(3));
        for (std::string& one : all) {
            one = text(false);
        }
        return all;
    }

    // A reason is drawn only where the value is missing, and then in 70 of 100 cases, so a value
    // missing without a reason occurs as well. The deviation and the implausible mark do not
    // depend on the value and may stand beside a missing one.
    SummaryValue summaryValue() {
        SummaryValue value;
        value.value = maybeReal();
        if (!value.value && chance(70)) {
            value.reason = reason();
        }
        if (chance(50)) {
            value.sd = real();
        }
        if (chance(20)) {
            value.implausible = reason();
        }
        return value;
    }

    // Each field is drawn for itself, so the beat need not make sense: X may lie before Q, and an
    // accepted beat may have reasons. The lines test how values are written, not how they are
    // worked out.
    Beat beat() {
        Beat beat;
        beat.q = maybeSample();
        beat.r = maybeSample();
        beat.b = maybeSample();
        beat.bTangent = maybeSample();
        beat.c = maybeSample();
        beat.x = maybeSample();
        beat.rrMs = maybeReal();
        beat.hrBpm = maybeReal();
        beat.pepMs = maybeReal();
        beat.rbMs = maybeReal();
        beat.lvetMs = maybeReal();
        beat.dzdtMax = maybeReal();
        beat.dzdtMaxOhmPerS = maybeReal();
        beat.doubt = maybeReal();
        beat.values.svKubicekMl = maybeReal();
        beat.values.svSramekMl = maybeReal();
        beat.values.coLMin = maybeReal();
        beat.values.pepLvetRatio = maybeReal();
        beat.values.heatherOhmPerS2 = maybeReal();
        beat.values.implausible = reasons();
        beat.accepted = chance(50);
        beat.reasons = reasons();
        beat.corrected = texts();
        return beat;
    }

    BeatAnalysis analysis() {
        BeatAnalysis analysis;
        analysis.rateHz = real();
        Calibration& calibration = analysis.calibration;
        calibration.icgGainOhmPerSPerCount = maybeReal();
        calibration.z0Ohm = maybeReal();
        calibration.rhoOhmCm = real();
        calibration.cvpMmHg = real();
        calibration.heightCm = maybeReal();
        calibration.weightKg = maybeReal();
        calibration.electrodeDistanceCm = maybeReal();
        // The count is drawn once, at the start of the loop, and gives none to three beats.
        for (std::size_t count = below(4); count > 0; --count) {
            analysis.beats.push_back(beat());
        }
        AveragedBeat& average = analysis.average;
        average.beatsUsed = chance(10) ? std::numeric_limits<int>::max() : sample();
        average.qMs = maybeReal();
        average.bMs = maybeReal();
        average.cMs = maybeReal();
        average.xMs = maybeReal();
        average.pepMs = maybeReal();
        average.lvetMs = maybeReal();
        average.dzdtMax = maybeReal();
        average.corrected = texts();
        BeatSummary& summary = analysis.summary;
        summary.beats = sample();
        summary.accepted = sample();
        // The order of this list decides which draws each member gets. A summary value left out of
        // it would keep its default in all the lines.
        for (SummaryValue* value :
             {&summary.hrBpm, &summary.pepMs, &summary.lvetMs, &summary.dzdtMax,
              &summary.dzdtMaxOhmPerS, &summary.pepLvetRatio, &summary.heatherOhmPerS2,
              &summary.tfcPerKOhm, &summary.svKubicekMl, &summary.svSramekMl, &summary.coLMin,
              &summary.bsaM2, &summary.ciLMinM2, &summary.mapMmHg, &summary.svrDynSCm5}) {
            *value = summaryValue();
        }
        summary.disagreements = texts();
        if (chance(40)) {
            RateWarning warning;
            warning.rateHz = real();
            warning.likelyRateHz = maybeReal();
            warning.beats = sample();
            warning.accepted = sample();
            warning.qrsWidthMs = maybeReal();
            warning.rrMs = maybeReal();
            // A likely rate comes with the QRS width and the RR it was told from.
            if (warning.likelyRateHz) {
                // value_or keeps a width or RR already drawn and puts 0 for a missing one. It
                // takes no draw, so the stream stays the same either way.
                warning.qrsWidthMs = warning.qrsWidthMs.value_or(0.0);
                warning.rrMs = warning.rrMs.value_or(0.0);
            }
            summary.rateWarning = warning;
        }
        return analysis;
    }

  private:
    std::mt19937_64 m_bits;
};

std::string linesOfDrawnAnalyses() {
    Draw draw(20270103);
    std::string lines;
    for (int i = 0; i < 48; ++i) {
        // The parts are drawn into locals one after the other because the order in which a call's
        // arguments are evaluated is not fixed. Only texts() is drawn within the call, where it
        // has no other draw to compete with.
        const std::string file = draw.text(true);
        const double rateHz = draw.real();
        const std::optional<BeatAnalysis> analysis =
            draw.chance(85) ? std::optional(draw.analysis()) : std::nullopt;
        // Without an analysis there is always an error text; with one, an error joins it in about
        // one case of ten, so lines with both are covered.
        const std::optional<std::string> error =
            !analysis || draw.chance(10) ? std::optional(draw.text(true)) : std::nullopt;
        const std::string corrections = draw.chance(50) ? draw.text(true) : std::string();
        lines += beatsJsonLine(file, rateHz, analysis, error, corrections, draw.texts());
    }
    return lines;
}

TEST(BeatsJsonLineTest, DrawnAnalysesGiveTheLinesKept) {
    const std::string kept = EXAMVIEW_BEATS_DATA_DIR "/beats_json_lines.jsonl";
    const std::string lines = linesOfDrawnAnalyses();
    // An unset variable gives a null pointer, which is tested before the comparison. Values other
    // than exactly "1" leave the kept file alone.
    if (const char* update = std::getenv("EXAMVIEW_UPDATE_GOLDEN");
        update && update == std::string("1")) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is opened for reading below. After an update the lines are thus compared with
        // themselves.
        std::ofstream(kept, std::ios::binary) << lines;
    }
    std::ifstream in(kept, std::ios::binary);
    ASSERT_TRUE(in) << kept;
    std::stringstream expected;
    expected << in.rdbuf();
    // Line by line, so that a difference names its line.
    std::istringstream want(expected.str());
    std::istringstream got(lines);
    std::string wantLine;
    std::string gotLine;
    for (int line = 1; std::getline(want, wantLine); ++line) {
        // ASSERT ends the test at the first missing or differing line, which keeps one shifted
        // draw from reporting all the lines after it.
        ASSERT_TRUE(std::getline(got, gotLine)) << "line " << line << " is missing";
        ASSERT_EQ(wantLine, gotLine) << "line " << line;
    }
    // The loop ends when the kept lines run out, before reading another drawn one, so a line still
    // to be had here is one too many. An empty kept file fails here as well.
    EXPECT_FALSE(std::getline(got, gotLine)) << "more lines than kept";
}

}  // namespace
}  // namespace examview
