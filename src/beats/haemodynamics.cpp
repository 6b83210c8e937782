#include "beats/haemodynamics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "beats/beat_reasons.h"
#include "beats/calibration_limits.h"
#include "exam/header_ranges.h"

namespace examview {

namespace {

// Outside the human ranges of the header (exam/header_ranges.h) a header or calibration value
// makes a formula meaningless.
using Range = ValueRange;
// The calibrated peak of dZ/dt: about 1 to 3 Ohm/s at rest, a few times that in effort. Beyond
// these ends the gain is wrong (a typed digit off by orders of magnitude, or an overflow).
constexpr Range kDzdtMaxOhmPerS{"(dZ/dt)max", 0.1, 20.0};
// What adult bodies give, at rest and in effort; a result outside stands, marked implausible.
constexpr Range kPlausibleZ0Ohm{kImplausibleZ0, 10.0, 60.0};
constexpr Range kPlausibleSvMl{kImplausibleSv, 20.0, 250.0};
constexpr Range kPlausibleCoLMin{kImplausibleCo, 1.0, 20.0};

SummaryValue value(double v) {
    SummaryValue result;
    result.value = v;
    return result;
}
SummaryValue none(std::string reason) {
    SummaryValue result;
    result.reason = std::move(reason);
    return result;
}

// Empty when `v` lies in the range, else the reason.
std::string outOfRange(const Range& range, double v) {
    return inRange(range, v) ? std::string() : std::string(range.name) + " out of range";
}

// Empty when `v` is one the calibration can hold, else the reason.
std::string impossible(const char* name, const CalibrationLimit& limit, double v) {
    return isWithin(limit, v) ? std::string() : std::string(name) + " out of range";
}

// The mark of `v` when it lies outside what a body gives, else `inherited`.
std::string implausibleMark(const Range& plausible, double v, const std::string& inherited) {
    return inRange(plausible, v) ? inherited : plausible.name;
}

// The first reason among the inputs, or the value.
template <typename... Reasons>
std::string firstReason(const std::string& reason, const Reasons&... rest) {
    if (!reason.empty())
        return reason;
    if constexpr (sizeof...(rest) > 0) {
        return firstReason(rest...);
    } else {
        return {};
    }
}

std::string reasonOf(const SummaryValue& v) {
    return v.value ? std::string() : v.reason;
}

// The header's values, or the calibration's in their place.
struct Patient {
    double heightCm;
    double weightKg;
    double electrodeDistanceCm;
};

Patient patientOf(const ExamRecord& record, const Calibration& calibration) {
    return {calibration.heightCm.value_or(record.Height),
            calibration.weightKg.value_or(record.Weight),
            calibration.electrodeDistanceCm.value_or(record.ElectrodeDistance)};
}

std::string gainReason(const Calibration& calibration) {
    if (!calibration.icgGainOhmPerSPerCount || !calibration.z0Ohm)
        return kReasonNeedsCalibration;
    const double gain = *calibration.icgGainOhmPerSPerCount;
    if (!(std::isfinite(gain) && gain > 0.0))
        return kReasonGainNotPositive;
    return impossible("--z0", kZ0Limit, *calibration.z0Ohm);
}

// Z0's own mark, which every value computed with it carries.
std::string z0Mark(const Calibration& calibration) {
    if (!calibration.z0Ohm || !isWithin(kZ0Limit, *calibration.z0Ohm))
        return {};
    return implausibleMark(kPlausibleZ0Ohm, *calibration.z0Ohm, {});
}

struct StrokeVolumes {
    SummaryValue kubicekMl;
    SummaryValue sramekMl;
};

// Both stroke volumes from an LVET (ms) and a (dZ/dt)max (counts), each with its reason or its
// mark.
StrokeVolumes strokeVolumes(const SummaryValue& lvetMs, const SummaryValue& dzdtMax,
                            const Patient& patient, const Calibration& calibration) {
    const double lvetS = lvetMs.value.value_or(0.0) / 1000.0;
    const double dzdtOhmPerS =
        dzdtMax.value.value_or(0.0) * calibration.icgGainOhmPerSPerCount.value_or(0.0);
    const double z0 = calibration.z0Ohm.value_or(0.0);
    std::string signalWhy =
        firstReason(reasonOf(lvetMs), reasonOf(dzdtMax), gainReason(calibration));
    if (signalWhy.empty() && !(dzdtOhmPerS > 0.0))
        signalWhy = kReasonDzdtNotPositive;
    if (signalWhy.empty())
        signalWhy = outOfRange(kDzdtMaxOhmPerS, dzdtOhmPerS);
    const std::string z0Implausible = z0Mark(calibration);
    StrokeVolumes result;

    // Kubicek et al. (1966): SV = rho (L / Z0)^2 LVET (dZ/dt)max, ml.
    const std::string kubicekWhy =
        firstReason(signalWhy, outOfRange(kElectrodeDistanceCm, patient.electrodeDistanceCm),
                    impossible("--rho", kRhoLimit, calibration.rhoOhmCm));
    result.kubicekMl = kubicekWhy.empty() ? value(calibration.rhoOhmCm *
                                                  std::pow(patient.electrodeDistanceCm / z0, 2.0) *
                                                  lvetS * dzdtOhmPerS)
                                          : none(kubicekWhy);

    // Sramek (1981): SV = (0.17 H)^3 / 4.25 LVET (dZ/dt)max / Z0, ml.
    const std::string sramekWhy = firstReason(signalWhy, outOfRange(kHeightCm, patient.heightCm));
    result.sramekMl =
        sramekWhy.empty()
            ? value(std::pow(0.17 * patient.heightCm, 3.0) / 4.25 * lvetS * dzdtOhmPerS / z0)
            : none(sramekWhy);
    for (SummaryValue* sv : {&result.kubicekMl, &result.sramekMl}) {
        if (sv->value)
            sv->implausible = implausibleMark(kPlausibleSvMl, *sv->value, z0Implausible);
    }
    return result;
}

// Cardiac output from the Kubicek stroke volume and a heart rate, l/min.
SummaryValue cardiacOutput(const SummaryValue& svKubicekMl, const SummaryValue& hrBpm) {
    const std::string why = firstReason(reasonOf(svKubicekMl), reasonOf(hrBpm));
    if (!why.empty())
        return none(why);
    SummaryValue co = value(*svKubicekMl.value * *hrBpm.value / 1000.0);
    co.implausible = implausibleMark(kPlausibleCoLMin, *co.value, svKubicekMl.implausible);
    return co;
}

SummaryValue given(const std::optional<double>& v) {
    return v ? value(*v) : none("missing");
}

}  // namespace

void computeHaemodynamics(const BeatMedians& medians, const ExamRecord& record,
                          const Calibration& calibration, BeatSummary& summary) {
    const Patient patient = patientOf(record, calibration);
    const double sbp = record.SystolicPressure;
    const double dbp = record.DiastolicPressure;

    // Du Bois & Du Bois (1916): BSA = 0.007184 W^0.425 H^0.725, m2 from kg and cm.
    const std::string bsaWhy = firstReason(outOfRange(kHeightCm, patient.heightCm),
                                           outOfRange(kWeightKg, patient.weightKg));
    summary.bsaM2 = bsaWhy.empty() ? value(0.007184 * std::pow(patient.weightKg, 0.425) *
                                           std::pow(patient.heightCm, 0.725))
                                   : none(bsaWhy);

    std::string mapWhy =
        firstReason(outOfRange(kSystolicMmHg, sbp), outOfRange(kDiastolicMmHg, dbp));
    if (mapWhy.empty() && dbp >= sbp)
        mapWhy = kReasonPressuresSwapped;
    summary.mapMmHg = mapWhy.empty() ? value(dbp + (sbp - dbp) / 3.0) : none(mapWhy);

    // Thoracic fluid content, 1/kOhm: the conductance of the thorax, 1000 / Z0.
    if (!calibration.z0Ohm) {
        summary.tfcPerKOhm = none(kReasonNeedsZ0);
    } else if (const std::string why = impossible("--z0", kZ0Limit, *calibration.z0Ohm);
               !why.empty()) {
        summary.tfcPerKOhm = none(why);
    } else {
        summary.tfcPerKOhm = value(1000.0 / *calibration.z0Ohm);
        summary.tfcPerKOhm.implausible = z0Mark(calibration);
    }

    const StrokeVolumes sv = strokeVolumes(medians.lvetMs, medians.dzdtMax, patient, calibration);
    summary.svKubicekMl = sv.kubicekMl;
    summary.svSramekMl = sv.sramekMl;
    summary.coLMin = cardiacOutput(summary.svKubicekMl, medians.hrBpm);

    const std::string ciWhy = firstReason(reasonOf(summary.coLMin), reasonOf(summary.bsaM2));
    summary.ciLMinM2 =
        ciWhy.empty() ? value(*summary.coLMin.value / *summary.bsaM2.value) : none(ciWhy);
    if (summary.ciLMinM2.value)
        summary.ciLMinM2.implausible = summary.coLMin.implausible;

    // SVR = 80 (MAP - CVP) / CO, dyn s cm-5.
    std::string svrWhy = firstReason(reasonOf(summary.coLMin), reasonOf(summary.mapMmHg),
                                     impossible("--cvp", kCvpLimit, calibration.cvpMmHg));
    if (svrWhy.empty() && !(*summary.mapMmHg.value > calibration.cvpMmHg)) {
        svrWhy = kReasonCvpTooHigh;
    }
    summary.svrDynSCm5 =
        svrWhy.empty()
            ? value(80.0 * (*summary.mapMmHg.value - calibration.cvpMmHg) / *summary.coLMin.value)
            : none(svrWhy);
    if (summary.svrDynSCm5.value)
        summary.svrDynSCm5.implausible = summary.coLMin.implausible;
}

void computeBeatValues(Beat& beat, double msPerSample, const ExamRecord& record,
                       const Calibration& calibration) {
    BeatValues& values = beat.values;
    const StrokeVolumes sv = strokeVolumes(given(beat.lvetMs), given(beat.dzdtMax),
                                           patientOf(record, calibration), calibration);
    const SummaryValue co = cardiacOutput(sv.kubicekMl, given(beat.hrBpm));
    values.svKubicekMl = sv.kubicekMl.value;
    values.svSramekMl = sv.sramekMl.value;
    values.coLMin = co.value;
    for (const SummaryValue* v : {&sv.kubicekMl, &sv.sramekMl, &co}) {
        if (!v->implausible.empty() &&
            std::find(values.implausible.begin(), values.implausible.end(), v->implausible) ==
                values.implausible.end())
            values.implausible.push_back(v->implausible);
    }
    if (beat.pepMs && beat.lvetMs && *beat.lvetMs > 0.0)
        values.pepLvetRatio = *beat.pepMs / *beat.lvetMs;
    // Heather (1969): the peak of dZ/dt over the time from the Q onset to it, Ohm/s2.
    if (beat.dzdtMaxOhmPerS && beat.q && beat.c && *beat.c > *beat.q)
        values.heatherOhmPerS2 =
            *beat.dzdtMaxOhmPerS / ((*beat.c - *beat.q) * msPerSample / 1000.0);
}

}  // namespace examview
