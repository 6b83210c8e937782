#include "beats/beat_reasons.h"

#include <iterator>

#include "exam/joined_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

static_assert(std::size(kReasonCodes) == static_cast<std::size_t>(ReasonCode::kCoImplausible) + 1,
              "every code is listed once, in order");

struct ReasonWords {
    const char* key;
    const char* english;
};

ReasonWords wordsOf(ReasonCode code) {
    switch (code) {
        case ReasonCode::kNoC:
            return {"no_c_point", "no C point"};
        case ReasonCode::kNoB:
            return {"no_b_point", "no B point"};
        case ReasonCode::kNoX:
            return {"no_x_point", "no X point"};
        case ReasonCode::kRecordEnds:
            return {"record_ends", "the record ends within the beat"};
        case ReasonCode::kHrOutOfRange:
            return {"hr_out_of_range", "heart rate outside {low}-{high} /min"};
        case ReasonCode::kLvetOutOfRange:
            return {"lvet_out_of_range", "LVET outside {low}-{high} ms"};
        case ReasonCode::kEctopicRr:
            return {"ectopic_rr", "RR differs from the neighbouring RR by more than {percent} %"};
        case ReasonCode::kPepJump:
            return {"pep_jump",
                    "PEP differs from the neighbouring beats' by more than {percent} %"};
        case ReasonCode::kLvetJump:
            return {"lvet_jump",
                    "LVET differs from the neighbouring beats' by more than {percent} %"};
        case ReasonCode::kSetAside:
            return {"set_aside", "set aside by the user"};
        case ReasonCode::kCorrectionsContradict:
            return {"corrections_contradict", "corrections contradict"};
        case ReasonCode::kNoAcceptedBeat:
            return {"no_accepted_beat", "no accepted beat"};
        case ReasonCode::kNeedsIcgGain:
            return {"needs_icg_gain", "no ICG gain given"};
        case ReasonCode::kNeedsZ0:
            return {"needs_z0", "no Z0 given"};
        case ReasonCode::kNeedsIcgGainAndZ0:
            return {"needs_icg_gain_and_z0", "no ICG gain and no Z0 given"};
        case ReasonCode::kGainNotPositive:
            return {"gain_not_positive", "the ICG gain is not above {low}"};
        case ReasonCode::kPressuresSwapped:
            return {"pressures_swapped", "diastolic pressure not below systolic"};
        case ReasonCode::kDzdtNotPositive:
            return {"dzdt_not_positive", "(dZ/dt)max not above 0"};
        case ReasonCode::kCvpTooHigh:
            return {"cvp_too_high", "central venous pressure not below the mean arterial pressure"};
        case ReasonCode::kNoQ:
            return {"no_q_onset", "no Q onset"};
        case ReasonCode::kElectrodeDistanceOutOfRange:
            return {"electrode_distance_out_of_range",
                    "electrode distance outside {low}-{high} cm"};
        case ReasonCode::kHeightOutOfRange:
            return {"height_out_of_range", "height outside {low}-{high} cm"};
        case ReasonCode::kWeightOutOfRange:
            return {"weight_out_of_range", "weight outside {low}-{high} kg"};
        case ReasonCode::kSystolicOutOfRange:
            return {"systolic_out_of_range", "systolic pressure outside {low}-{high} mmHg"};
        case ReasonCode::kDiastolicOutOfRange:
            return {"diastolic_out_of_range", "diastolic pressure outside {low}-{high} mmHg"};
        case ReasonCode::kZ0OutOfRange:
            return {"z0_out_of_range", "Z0 not above {low} Ohm"};
        case ReasonCode::kRhoOutOfRange:
            return {"rho_out_of_range", "blood resistivity not above {low} Ohm cm"};
        case ReasonCode::kCvpOutOfRange:
            return {"cvp_out_of_range", "central venous pressure not from {low} to {high} mmHg"};
        case ReasonCode::kDzdtMaxOutOfRange:
            return {"dzdt_max_out_of_range", "(dZ/dt)max outside {low}-{high} Ohm/s"};
        case ReasonCode::kZ0Implausible:
            return {"z0_implausible", "Z0 outside {low}-{high} Ohm"};
        case ReasonCode::kSvImplausible:
            return {"sv_implausible", "stroke volume outside {low}-{high} ml"};
        case ReasonCode::kCoImplausible:
            return {"co_implausible", "cardiac output outside {low}-{high} l/min"};
    }
    return {"unknown", "unknown"};
}

}  // namespace

bool operator==(const Reason& a, const Reason& b) {
    return a.code == b.code && a.low == b.low && a.high == b.high;
}

bool operator!=(const Reason& a, const Reason& b) {
    return !(a == b);
}

const char* reasonKey(ReasonCode code) {
    return wordsOf(code).key;
}

std::string englishText(const Reason& reason) {
    return withNumbers(wordsOf(reason.code).english, reason,
                       [](double value) { return numberText(value, 6); });
}

std::string englishTexts(const std::vector<Reason>& reasons) {
    std::vector<std::string> texts;
    for (const Reason& reason : reasons)
        texts.push_back(englishText(reason));
    return joinedText(texts, "; ");
}

std::string withNumbers(const std::string& format, const Reason& reason,
                        const std::function<std::string(double)>& number) {
    const std::pair<const char*, double> fields[] = {
        {"{low}", reason.low}, {"{high}", reason.high}, {"{percent}", reason.low * 100.0}};
    std::string text = format;
    for (const auto& [field, value] : fields) {
        for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field))
            text.replace(at, std::char_traits<char>::length(field), number(value));
    }
    return text;
}

}  // namespace examview
