#include "beats/beat_reasons.h"

#include <iterator>

#include "numeric/number_text.h"

namespace examview {

namespace {

static_assert(std::size(kReasonCodes) == static_cast<std::size_t>(ReasonCode::CoImplausible) + 1,
              "every code is listed once, in order");

struct ReasonWords {
    const char* key;
    const char* english;
};

ReasonWords wordsOf(ReasonCode code) {
    switch (code) {
        case ReasonCode::NoC:
            return {"no_c_point", "no C point"};
        case ReasonCode::NoB:
            return {"no_b_point", "no B point"};
        case ReasonCode::NoX:
            return {"no_x_point", "no X point"};
        case ReasonCode::RecordEnds:
            return {"record_ends", "the record ends within the beat"};
        case ReasonCode::HrOutOfRange:
            return {"hr_out_of_range", "heart rate outside {low}-{high} /min"};
        case ReasonCode::LvetOutOfRange:
            return {"lvet_out_of_range", "LVET outside {low}-{high} ms"};
        case ReasonCode::EctopicRr:
            return {"ectopic_rr", "RR differs from the neighbouring RR by more than {percent} %"};
        case ReasonCode::PepJump:
            return {"pep_jump",
                    "PEP differs from the neighbouring beats' by more than {percent} %"};
        case ReasonCode::LvetJump:
            return {"lvet_jump",
                    "LVET differs from the neighbouring beats' by more than {percent} %"};
        case ReasonCode::SetAside:
            return {"set_aside", "set aside by the user"};
        case ReasonCode::CorrectionsContradict:
            return {"corrections_contradict", "corrections contradict"};
        case ReasonCode::NoAcceptedBeat:
            return {"no_accepted_beat", "no accepted beat"};
        case ReasonCode::NeedsIcgGain:
            return {"needs_icg_gain", "no ICG gain given"};
        case ReasonCode::NeedsZ0:
            return {"needs_z0", "no Z0 given"};
        case ReasonCode::NeedsIcgGainAndZ0:
            return {"needs_icg_gain_and_z0", "no ICG gain and no Z0 given"};
        case ReasonCode::GainNotPositive:
            return {"gain_not_positive", "the ICG gain is not above 0"};
        case ReasonCode::PressuresSwapped:
            return {"pressures_swapped", "diastolic pressure not below systolic"};
        case ReasonCode::DzdtNotPositive:
            return {"dzdt_not_positive", "(dZ/dt)max not above 0"};
        case ReasonCode::CvpTooHigh:
            return {"cvp_too_high", "central venous pressure not below the mean arterial pressure"};
        case ReasonCode::NoQ:
            return {"no_q_onset", "no Q onset"};
        case ReasonCode::ElectrodeDistanceOutOfRange:
            return {"electrode_distance_out_of_range",
                    "electrode distance outside {low}-{high} cm"};
        case ReasonCode::HeightOutOfRange:
            return {"height_out_of_range", "height outside {low}-{high} cm"};
        case ReasonCode::WeightOutOfRange:
            return {"weight_out_of_range", "weight outside {low}-{high} kg"};
        case ReasonCode::SystolicOutOfRange:
            return {"systolic_out_of_range", "systolic pressure outside {low}-{high} mmHg"};
        case ReasonCode::DiastolicOutOfRange:
            return {"diastolic_out_of_range", "diastolic pressure outside {low}-{high} mmHg"};
        case ReasonCode::Z0OutOfRange:
            return {"z0_out_of_range", "Z0 not above {low} Ohm"};
        case ReasonCode::RhoOutOfRange:
            return {"rho_out_of_range", "blood resistivity not above {low} Ohm cm"};
        case ReasonCode::CvpOutOfRange:
            return {"cvp_out_of_range", "central venous pressure not from {low} to {high} mmHg"};
        case ReasonCode::DzdtMaxOutOfRange:
            return {"dzdt_max_out_of_range", "(dZ/dt)max outside {low}-{high} Ohm/s"};
        case ReasonCode::Z0Implausible:
            return {"z0_implausible", "Z0 outside {low}-{high} Ohm"};
        case ReasonCode::SvImplausible:
            return {"sv_implausible", "stroke volume outside {low}-{high} ml"};
        case ReasonCode::CoImplausible:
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
    std::string texts;
    for (const Reason& reason : reasons)
        texts += (texts.empty() ? "" : "; ") + englishText(reason);
    return texts;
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
