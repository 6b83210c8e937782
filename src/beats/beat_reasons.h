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
    NoC,
    NoB,
    NoX,
    RecordEnds,
    HrOutOfRange,    // low, high: /min
    LvetOutOfRange,  // low, high: ms
    EctopicRr,       // low: the fraction
    PepJump,         // low: the fraction
    LvetJump,        // low: the fraction
    SetAside,
    // Corrected points out of the beat's order (Q < R < B < C < X), among themselves or with the
    // points as found: its intervals cannot be told.
    CorrectionsContradict,
    // A summary value's.
    NoAcceptedBeat,
    NeedsIcgGain,
    NeedsZ0,
    NeedsIcgGainAndZ0,
    GainNotPositive,
    PressuresSwapped,
    DzdtNotPositive,
    CvpTooHigh,
    NoQ,
    // A header or calibration value that makes a formula meaningless (low, high: its range).
    ElectrodeDistanceOutOfRange,
    HeightOutOfRange,
    WeightOutOfRange,
    SystolicOutOfRange,
    DiastolicOutOfRange,
    Z0OutOfRange,
    RhoOutOfRange,
    CvpOutOfRange,
    DzdtMaxOutOfRange,
    // A value that stands, marked for the user to check the calibration (low, high: what a body
    // gives).
    Z0Implausible,
    SvImplausible,
    CoImplausible,
};

// Every code, in the order above: for whoever lists them.
constexpr ReasonCode kReasonCodes[] = {
    ReasonCode::NoC,
    ReasonCode::NoB,
    ReasonCode::NoX,
    ReasonCode::RecordEnds,
    ReasonCode::HrOutOfRange,
    ReasonCode::LvetOutOfRange,
    ReasonCode::EctopicRr,
    ReasonCode::PepJump,
    ReasonCode::LvetJump,
    ReasonCode::SetAside,
    ReasonCode::CorrectionsContradict,
    ReasonCode::NoAcceptedBeat,
    ReasonCode::NeedsIcgGain,
    ReasonCode::NeedsZ0,
    ReasonCode::NeedsIcgGainAndZ0,
    ReasonCode::GainNotPositive,
    ReasonCode::PressuresSwapped,
    ReasonCode::DzdtNotPositive,
    ReasonCode::CvpTooHigh,
    ReasonCode::NoQ,
    ReasonCode::ElectrodeDistanceOutOfRange,
    ReasonCode::HeightOutOfRange,
    ReasonCode::WeightOutOfRange,
    ReasonCode::SystolicOutOfRange,
    ReasonCode::DiastolicOutOfRange,
    ReasonCode::Z0OutOfRange,
    ReasonCode::RhoOutOfRange,
    ReasonCode::CvpOutOfRange,
    ReasonCode::DzdtMaxOutOfRange,
    ReasonCode::Z0Implausible,
    ReasonCode::SvImplausible,
    ReasonCode::CoImplausible,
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
