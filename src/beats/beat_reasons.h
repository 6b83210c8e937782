#pragma once

#include <functional>
#include <string>
#include <vector>

namespace examview {

// The reasons the beat analysis gives: why a beat is not accepted, why a summary value is empty,
// why a value that is there lies outside what a body gives. Each is a code with the numbers of
// the rule it stands for (a range's ends, a fraction), taken from the rule's own constants, so
// that every text of it says what the rule is.
enum class ReasonCode {
    // A beat's.
    kNoC,
    kNoB,
    kNoX,
    kRecordEnds,
    kHrOutOfRange,    // low, high: /min
    kLvetOutOfRange,  // low, high: ms
    kEctopicRr,       // low: the fraction
    kPepJump,         // low: the fraction
    kLvetJump,        // low: the fraction
    kSetAside,
    // Corrected points out of the beat's order (Q < R < B < C < X), among themselves or with the
    // points as found: its intervals cannot be told.
    kCorrectionsContradict,
    // A summary value's.
    kNoAcceptedBeat,
    kNeedsIcgGain,
    kNeedsZ0,
    kNeedsIcgGainAndZ0,
    kGainNotPositive,  // low: the least gain, itself refused
    kPressuresSwapped,
    kDzdtNotPositive,  // a sign: the calibrated (dZ/dt)max is not above zero
    kCvpTooHigh,
    kNoQ,
    // A header or calibration value that makes a formula meaningless (low, high: its range).
    kElectrodeDistanceOutOfRange,
    kHeightOutOfRange,
    kWeightOutOfRange,
    kSystolicOutOfRange,
    kDiastolicOutOfRange,
    kZ0OutOfRange,
    kRhoOutOfRange,
    kCvpOutOfRange,
    kDzdtMaxOutOfRange,
    // A value that stands, marked for the user to check the calibration (low, high: what a body
    // gives).
    kZ0Implausible,
    kSvImplausible,
    kCoImplausible,
};

// Every code, in the order above: for whoever lists them.
constexpr ReasonCode kReasonCodes[] = {
    ReasonCode::kNoC,
    ReasonCode::kNoB,
    ReasonCode::kNoX,
    ReasonCode::kRecordEnds,
    ReasonCode::kHrOutOfRange,
    ReasonCode::kLvetOutOfRange,
    ReasonCode::kEctopicRr,
    ReasonCode::kPepJump,
    ReasonCode::kLvetJump,
    ReasonCode::kSetAside,
    ReasonCode::kCorrectionsContradict,
    ReasonCode::kNoAcceptedBeat,
    ReasonCode::kNeedsIcgGain,
    ReasonCode::kNeedsZ0,
    ReasonCode::kNeedsIcgGainAndZ0,
    ReasonCode::kGainNotPositive,
    ReasonCode::kPressuresSwapped,
    ReasonCode::kDzdtNotPositive,
    ReasonCode::kCvpTooHigh,
    ReasonCode::kNoQ,
    ReasonCode::kElectrodeDistanceOutOfRange,
    ReasonCode::kHeightOutOfRange,
    ReasonCode::kWeightOutOfRange,
    ReasonCode::kSystolicOutOfRange,
    ReasonCode::kDiastolicOutOfRange,
    ReasonCode::kZ0OutOfRange,
    ReasonCode::kRhoOutOfRange,
    ReasonCode::kCvpOutOfRange,
    ReasonCode::kDzdtMaxOutOfRange,
    ReasonCode::kZ0Implausible,
    ReasonCode::kSvImplausible,
    ReasonCode::kCoImplausible,
};

struct Reason {
    ReasonCode code;
    double low = 0.0;
    double high = 0.0;
};
bool operator==(const Reason& a, const Reason& b);
bool operator!=(const Reason& a, const Reason& b);

// The code as the JSON gives it, stable across versions: "hr_out_of_range", "needs_icg_gain".
const char* reasonKey(ReasonCode code);

// The reason in English, as the JSON and the CSV give it: "heart rate outside 30-240 /min",
// "no ICG gain given". It names no option: the command line adds that (commandLineText).
std::string englishText(const Reason& reason);
// Reasons in English one after another, "; " between them, as a CSV cell or a message holds them.
std::string englishTexts(const std::vector<Reason>& reasons);

// `format` with "{low}", "{high}" and "{percent}" (low as a percentage) written by `number`:
// the one way the texts of each language take the rule's numbers.
std::string withNumbers(const std::string& format, const Reason& reason,
                        const std::function<std::string(double)>& number);

}  // namespace examview
