#include "beats/haemodynamics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "beats/beat_reasons.h"
#include "beats/beat_summary.h"
#include "beats/calibration_limits.h"
#include "exam/header_ranges.h"

namespace examview {

namespace {

// The ranges outside which a header or calibration value makes a formula meaningless: for the
// header's values, the human ranges that the examination check holds them to as well.
struct Range {
    ReasonCode code;
    double low;
    double high;
};
constexpr Range humanRange(ReasonCode code, const ValueRange& human) {
    return {code, human.low, human.high};
}
constexpr Range kElectrodeDistanceCm =
    humanRange(ReasonCode::kElectrodeDistanceOutOfRange, kHumanElectrodeDistanceCm);
constexpr Range kHeightCm = humanRange(ReasonCode::kHeightOutOfRange, kHumanHeightCm);
constexpr Range kWeightKg = humanRange(ReasonCode::kWeightOutOfRange, kHumanWeightKg);
constexpr Range kSystolicMmHg = humanRange(ReasonCode::kSystolicOutOfRange, kHumanSystolicMmHg);
constexpr Range kDiastolicMmHg = humanRange(ReasonCode::kDiastolicOutOfRange, kHumanDiastolicMmHg);
// The calibrated peak of dZ/dt: about 1 to 3 Ohm/s at rest, a few times that in effort. Beyond
// these ends the gain is wrong (a typed digit off by orders of magnitude, or an overflow).
constexpr Range kDzdtMaxOhmPerS{ReasonCode::kDzdtMaxOutOfRange, 0.1, 20.0};
// What adult bodies give, at rest and in effort; a result outside stands, marked implausible.
constexpr Range kPlausibleZ0Ohm{ReasonCode::kZ0Implausible, 10.0, 60.0};
constexpr Range kPlausibleSvMl{ReasonCode::kSvImplausible, 20.0, 250.0};
constexpr Range kPlausibleCoLMin{ReasonCode::kCoImplausible, 1.0, 20.0};

using Why = std::optional<Reason>;

SummaryValue value(double v) {
    SummaryValue result;
    result.value = v;
    return result;
}
SummaryValue none(const Why& reason) {
    SummaryValue result;
    result.reason = reason;
    return result;
}

bool inRange(const Range& range, double v) {
    return examview::inRange(ValueRange{"", range.low, range.high}, v);
}

// Empty when `v` lies in the range, else the reason.
Why outOfRange(const Range& range, double v) {
    return inRange(range, v) ? Why() : Reason{range.code, range.low, range.high};
}

// Empty when `v` is one the calibration can hold, else the reason.
Why impossible(ReasonCode code, const CalibrationLimit& limit, double v) {
    return isWithin(limit, v) ? Why() : Reason{code, limit.low, limit.high};
}

// The mark of `v` when it lies outside what a body gives, else `inherited`.
Why implausibleMark(const Range& plausible, double v, const Why& inherited) {
    return inRange(plausible, v) ? inherited
                                 : Reason{plausible.code, plausible.low, plausible.high};
}

// The first reason among the inputs, or none.
template <typename... Reasons>
Why firstReason(const Why& reason, const Reasons&... rest) {
    if (reason)
        return reason;
    if constexpr (sizeof...(rest) > 0) {
        return firstReason(rest...);
    } else {
        return {};
    }
}

Why reasonOf(const SummaryValue& v) {
    return v.value ? Why() : v.reason;
}

// The header's values, or the calibration's in their place.
struct Patient {
    double heightCm;
    double weightKg;
    double electrodeDistanceCm;
};

Patient patientOf(const ExamRecord& record, const Calibration& calibration) {
    const Calibration used = withHeaderValues(calibration, record);
    return {*used.heightCm, *used.weightKg, *used.electrodeDistanceCm};
}

Why gainReason(const Calibration& calibration) {
    if (const Why missing = missingCalibration(calibration))
        return missing;
    const double gain = *calibration.icgGainOhmPerSPerCount;
    if (!(std::isfinite(gain) && gain > kIcgGainLimit.low))
        return Reason{ReasonCode::kGainNotPositive, kIcgGainLimit.low};
    return impossible(ReasonCode::kZ0OutOfRange, kZ0Limit, *calibration.z0Ohm);
}

// Z0's own mark, which every value computed with it carries.
Why z0Mark(const Calibration& calibration) {
    if (!calibration.z0Ohm || !isWithin(kZ0Limit, *calibration.z0Ohm))
        return {};
    return implausibleMark(kPlausibleZ0Ohm, *calibration.z0Ohm, {});
}

// A beat's stroke volumes and cardiac output, each with its reason or its mark.
struct BeatHaemodynamics {
    SummaryValue kubicekMl;
    SummaryValue sramekMl;
    SummaryValue coLMin;
};

BeatHaemodynamics beatHaemodynamics(const Beat& beat, const Patient& patient,
                                    const Calibration& calibration) {
    BeatHaemodynamics result;
    if (!beat.lvetMs || !beat.dzdtMax)
        return result;
    const double lvetS = *beat.lvetMs / 1000.0;
    const double dzdtOhmPerS = *beat.dzdtMax * calibration.icgGainOhmPerSPerCount.value_or(0.0);
    const double z0 = calibration.z0Ohm.value_or(0.0);
    Why signalWhy = gainReason(calibration);
    if (!signalWhy && !(dzdtOhmPerS > 0.0))
        signalWhy = Reason{ReasonCode::kDzdtNotPositive};
    if (!signalWhy)
        signalWhy = outOfRange(kDzdtMaxOhmPerS, dzdtOhmPerS);
    const Why z0Implausible = z0Mark(calibration);

    // Kubicek et al. (1966): SV = rho (L / Z0)^2 LVET (dZ/dt)max, ml.
    const Why kubicekWhy =
        firstReason(signalWhy, outOfRange(kElectrodeDistanceCm, patient.electrodeDistanceCm),
                    impossible(ReasonCode::kRhoOutOfRange, kRhoLimit, calibration.rhoOhmCm));
    result.kubicekMl =
        kubicekWhy ? none(kubicekWhy)
                   : value(calibration.rhoOhmCm * std::pow(patient.electrodeDistanceCm / z0, 2.0) *
                           lvetS * dzdtOhmPerS);

    // Sramek (1981): SV = (0.17 H)^3 / 4.25 LVET (dZ/dt)max / Z0, ml.
    const Why sramekWhy = firstReason(signalWhy, outOfRange(kHeightCm, patient.heightCm));
    result.sramekMl =
        sramekWhy ? none(sramekWhy)
                  : value(std::pow(0.17 * patient.heightCm, 3.0) / 4.25 * lvetS * dzdtOhmPerS / z0);
    for (SummaryValue* sv : {&result.kubicekMl, &result.sramekMl}) {
        if (sv->value)
            sv->implausible = implausibleMark(kPlausibleSvMl, *sv->value, z0Implausible);
    }

    // Cardiac output from the Kubicek stroke volume and the beat's heart rate, l/min.
    if (!result.kubicekMl.value) {
        result.coLMin = none(result.kubicekMl.reason);
    } else if (beat.hrBpm) {
        result.coLMin = value(*result.kubicekMl.value * *beat.hrBpm / 1000.0);
        result.coLMin.implausible =
            implausibleMark(kPlausibleCoLMin, *result.coLMin.value, result.kubicekMl.implausible);
    }
    return result;
}

// The median and the spread of the accepted beats' own values, or why there is none: no
// accepted beat, or the first reason an accepted beat gives.
SummaryValue overBeats(const std::vector<SummaryValue>& beats) {
    std::vector<double> values;
    Why why;
    for (const SummaryValue& beat : beats) {
        if (beat.value)
            values.push_back(*beat.value);
        why = firstReason(why, beat.reason);
    }
    SummaryValue result;
    result.value = median(values);
    result.sd = standardDeviation(values);
    if (!result.value)
        result.reason = beats.empty() || !why ? Reason{ReasonCode::kNoAcceptedBeat} : *why;
    return result;
}

}  // namespace

std::optional<Reason> missingCalibration(const Calibration& calibration) {
    const bool gain = calibration.icgGainOhmPerSPerCount.has_value();
    const bool z0 = calibration.z0Ohm.has_value();
    if (gain && z0)
        return std::nullopt;
    return Reason{!gain && !z0 ? ReasonCode::kNeedsIcgGainAndZ0
                  : !gain      ? ReasonCode::kNeedsIcgGain
                               : ReasonCode::kNeedsZ0};
}

void computeHaemodynamics(const std::vector<Beat>& beats, const ExamRecord& record,
                          const Calibration& calibration, BeatSummary& summary) {
    const Patient patient = patientOf(record, calibration);
    const double sbp = record.SystolicPressure;
    const double dbp = record.DiastolicPressure;

    // Du Bois & Du Bois (1916): BSA = 0.007184 W^0.425 H^0.725, m2 from kg and cm.
    const Why bsaWhy = firstReason(outOfRange(kHeightCm, patient.heightCm),
                                   outOfRange(kWeightKg, patient.weightKg));
    summary.bsaM2 = bsaWhy ? none(bsaWhy)
                           : value(0.007184 * std::pow(patient.weightKg, 0.425) *
                                   std::pow(patient.heightCm, 0.725));

    Why mapWhy = firstReason(outOfRange(kSystolicMmHg, sbp), outOfRange(kDiastolicMmHg, dbp));
    if (!mapWhy && dbp >= sbp)
        mapWhy = Reason{ReasonCode::kPressuresSwapped};
    summary.mapMmHg = mapWhy ? none(mapWhy) : value(dbp + (sbp - dbp) / 3.0);

    // Thoracic fluid content, 1/kOhm: the conductance of the thorax, 1000 / Z0.
    if (!calibration.z0Ohm) {
        summary.tfcPerKOhm = none(Reason{ReasonCode::kNeedsZ0});
    } else if (const Why why =
                   impossible(ReasonCode::kZ0OutOfRange, kZ0Limit, *calibration.z0Ohm)) {
        summary.tfcPerKOhm = none(why);
    } else {
        summary.tfcPerKOhm = value(1000.0 / *calibration.z0Ohm);
        summary.tfcPerKOhm.implausible = z0Mark(calibration);
    }

    // SVR = 80 (MAP - CVP) / CO, dyn s cm-5; empty with the reason that holds for every beat.
    Why pressureWhy =
        firstReason(reasonOf(summary.mapMmHg),
                    impossible(ReasonCode::kCvpOutOfRange, kCvpLimit, calibration.cvpMmHg));
    if (!pressureWhy && !(*summary.mapMmHg.value > calibration.cvpMmHg))
        pressureWhy = Reason{ReasonCode::kCvpTooHigh};

    // The summary's values are the statistics of the beats' own, as the beats' table shows
    // them, not the formulas applied to the medians of the intervals.
    std::vector<SummaryValue> kubicek;
    std::vector<SummaryValue> sramek;
    std::vector<SummaryValue> output;
    std::vector<SummaryValue> resistance;
    for (const Beat& beat : beats) {
        if (!beat.accepted)
            continue;
        const BeatHaemodynamics own = beatHaemodynamics(beat, patient, calibration);
        kubicek.push_back(own.kubicekMl);
        sramek.push_back(own.sramekMl);
        output.push_back(own.coLMin);
        const Why why = firstReason(reasonOf(own.coLMin), pressureWhy);
        resistance.push_back(
            why || !own.coLMin.value
                ? none(why)
                : value(80.0 * (*summary.mapMmHg.value - calibration.cvpMmHg) / *own.coLMin.value));
    }
    summary.svKubicekMl = overBeats(kubicek);
    summary.svSramekMl = overBeats(sramek);
    summary.coLMin = overBeats(output);
    const Why z0Implausible = z0Mark(calibration);
    for (SummaryValue* sv : {&summary.svKubicekMl, &summary.svSramekMl}) {
        if (sv->value)
            sv->implausible = implausibleMark(kPlausibleSvMl, *sv->value, z0Implausible);
    }
    if (summary.coLMin.value)
        summary.coLMin.implausible = implausibleMark(kPlausibleCoLMin, *summary.coLMin.value,
                                                     summary.svKubicekMl.implausible);

    // CO / BSA: the body surface is one for every beat, so the median of the beats' indices is
    // the median output over it.
    const Why ciWhy = firstReason(reasonOf(summary.coLMin), reasonOf(summary.bsaM2));
    summary.ciLMinM2 = ciWhy ? none(ciWhy) : value(*summary.coLMin.value / *summary.bsaM2.value);
    if (summary.ciLMinM2.value)
        summary.ciLMinM2.implausible = summary.coLMin.implausible;

    SummaryValue svr = overBeats(resistance);
    svr.sd.reset();
    summary.svrDynSCm5 = svr.value ? svr : none(firstReason(reasonOf(summary.coLMin), pressureWhy));
    if (summary.svrDynSCm5.value)
        summary.svrDynSCm5.implausible = summary.coLMin.implausible;
}

void computeBeatValues(Beat& beat, double msPerSample, const ExamRecord& record,
                       const Calibration& calibration) {
    BeatValues& values = beat.values;
    const BeatHaemodynamics own =
        beatHaemodynamics(beat, patientOf(record, calibration), calibration);
    values.svKubicekMl = own.kubicekMl.value;
    values.svSramekMl = own.sramekMl.value;
    values.coLMin = own.coLMin.value;
    for (const SummaryValue* v : {&own.kubicekMl, &own.sramekMl, &own.coLMin}) {
        if (v->implausible && std::find(values.implausible.begin(), values.implausible.end(),
                                        *v->implausible) == values.implausible.end())
            values.implausible.push_back(*v->implausible);
    }
    if (beat.pepMs && beat.lvetMs && *beat.lvetMs > 0.0)
        values.pepLvetRatio = *beat.pepMs / *beat.lvetMs;
    // Heather (1969): the peak of dZ/dt over the time from the Q onset to it, Ohm/s2.
    if (beat.dzdtMaxOhmPerS && beat.q && beat.c && *beat.c > *beat.q)
        values.heatherOhmPerS2 =
            *beat.dzdtMaxOhmPerS / ((*beat.c - *beat.q) * msPerSample / 1000.0);
}

}  // namespace examview
