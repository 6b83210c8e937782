#include "beats/haemodynamics.h"

#include <cmath>
#include <string>

#include "beats/beat_reasons.h"

namespace examview {

namespace {

// The ranges outside which a header or calibration value makes a formula meaningless.
struct Range {
    const char* name;
    double low;
    double high;
};
constexpr Range kElectrodeDistanceCm{"electrode distance", 5.0, 100.0};
constexpr Range kHeightCm{"height", 40.0, 250.0};
constexpr Range kWeightKg{"weight", 2.0, 400.0};
constexpr Range kSystolicMmHg{"systolic pressure", 40.0, 300.0};
constexpr Range kDiastolicMmHg{"diastolic pressure", 10.0, 250.0};
constexpr Range kZ0Ohm{"--z0", 1.0, 500.0};
constexpr Range kRhoOhmCm{"--rho", 50.0, 500.0};
constexpr Range kCvpMmHg{"--cvp", -20.0, 50.0};
// The calibrated peak of dZ/dt: about 1 to 3 Ohm/s at rest, a few times that in effort. Beyond
// these ends the gain is wrong (a typed digit off by orders of magnitude, or an overflow).
constexpr Range kDzdtMaxOhmPerS{"(dZ/dt)max", 0.1, 20.0};

SummaryValue value(double v) {
    return {v, {}};
}
SummaryValue none(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// Empty when `v` lies in the range, else the reason.
std::string outOfRange(const Range& range, double v) {
    if (std::isfinite(v) && v >= range.low && v <= range.high)
        return {};
    return std::string(range.name) + " out of range";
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

std::string gainReason(const Calibration& calibration) {
    if (!calibration.icgGainOhmPerSPerCount || !calibration.z0Ohm)
        return kReasonNeedsCalibration;
    const double gain = *calibration.icgGainOhmPerSPerCount;
    if (!(std::isfinite(gain) && gain > 0.0))
        return kReasonGainNotPositive;
    return outOfRange(kZ0Ohm, *calibration.z0Ohm);
}

}  // namespace

void computeHaemodynamics(const BeatMedians& medians, const ExamRecord& record,
                          const Calibration& calibration, BeatSummary& summary) {
    const double heightCm = record.Height;
    const double weightKg = record.Weight;
    const double lengthCm = record.ElectrodeDistance;
    const double sbp = record.SystolicPressure;
    const double dbp = record.DiastolicPressure;

    // Du Bois & Du Bois (1916): BSA = 0.007184 W^0.425 H^0.725, m2 from kg and cm.
    const std::string bsaWhy =
        firstReason(outOfRange(kHeightCm, heightCm), outOfRange(kWeightKg, weightKg));
    summary.bsaM2 = bsaWhy.empty()
                        ? value(0.007184 * std::pow(weightKg, 0.425) * std::pow(heightCm, 0.725))
                        : none(bsaWhy);

    std::string mapWhy =
        firstReason(outOfRange(kSystolicMmHg, sbp), outOfRange(kDiastolicMmHg, dbp));
    if (mapWhy.empty() && dbp >= sbp)
        mapWhy = kReasonPressuresSwapped;
    summary.mapMmHg = mapWhy.empty() ? value(dbp + (sbp - dbp) / 3.0) : none(mapWhy);

    // What both stroke volumes take from the beats and the calibration.
    const double lvetS = medians.lvetMs.value.value_or(0.0) / 1000.0;
    const double dzdtOhmPerS =
        medians.dzdtMax.value.value_or(0.0) * calibration.icgGainOhmPerSPerCount.value_or(0.0);
    const double z0 = calibration.z0Ohm.value_or(0.0);
    std::string signalWhy =
        firstReason(reasonOf(medians.lvetMs), reasonOf(medians.dzdtMax), gainReason(calibration));
    if (signalWhy.empty() && !(dzdtOhmPerS > 0.0))
        signalWhy = kReasonDzdtNotPositive;
    if (signalWhy.empty())
        signalWhy = outOfRange(kDzdtMaxOhmPerS, dzdtOhmPerS);

    // Kubicek et al. (1966): SV = rho (L / Z0)^2 LVET (dZ/dt)max, ml.
    const std::string kubicekWhy =
        firstReason(signalWhy, outOfRange(kElectrodeDistanceCm, lengthCm),
                    outOfRange(kRhoOhmCm, calibration.rhoOhmCm));
    summary.svKubicekMl =
        kubicekWhy.empty()
            ? value(calibration.rhoOhmCm * std::pow(lengthCm / z0, 2.0) * lvetS * dzdtOhmPerS)
            : none(kubicekWhy);

    // Sramek (1981): SV = (0.17 H)^3 / 4.25 LVET (dZ/dt)max / Z0, ml.
    const std::string sramekWhy = firstReason(signalWhy, outOfRange(kHeightCm, heightCm));
    summary.svSramekMl =
        sramekWhy.empty() ? value(std::pow(0.17 * heightCm, 3.0) / 4.25 * lvetS * dzdtOhmPerS / z0)
                          : none(sramekWhy);

    // Cardiac output from the Kubicek stroke volume and the median heart rate, l/min.
    const std::string coWhy = firstReason(reasonOf(summary.svKubicekMl), reasonOf(medians.hrBpm));
    summary.coLMin = coWhy.empty()
                         ? value(*summary.svKubicekMl.value * *medians.hrBpm.value / 1000.0)
                         : none(coWhy);

    const std::string ciWhy = firstReason(reasonOf(summary.coLMin), reasonOf(summary.bsaM2));
    summary.ciLMinM2 =
        ciWhy.empty() ? value(*summary.coLMin.value / *summary.bsaM2.value) : none(ciWhy);

    // SVR = 80 (MAP - CVP) / CO, dyn s cm-5.
    std::string svrWhy = firstReason(reasonOf(summary.coLMin), reasonOf(summary.mapMmHg),
                                     outOfRange(kCvpMmHg, calibration.cvpMmHg));
    if (svrWhy.empty() && !(*summary.mapMmHg.value > calibration.cvpMmHg)) {
        svrWhy = kReasonCvpTooHigh;
    }
    summary.svrDynSCm5 =
        svrWhy.empty()
            ? value(80.0 * (*summary.mapMmHg.value - calibration.cvpMmHg) / *summary.coLMin.value)
            : none(svrWhy);
}

}  // namespace examview
