#include "beats/calibration_values.h"

namespace examview {

const CalibrationField kCalibrationFields[7] = {
    {"icg_gain", &CalibrationValues::icgGainOhmPerSPerCount, &kIcgGainLimit},
    {"z0", &CalibrationValues::z0Ohm, &kZ0Limit},
    {"rho", &CalibrationValues::rhoOhmCm, &kRhoLimit},
    {"cvp", &CalibrationValues::cvpMmHg, &kCvpLimit},
    {"height", &CalibrationValues::heightCm, &kHeightLimit},
    {"weight", &CalibrationValues::weightKg, &kWeightLimit},
    {"electrode_distance", &CalibrationValues::electrodeDistanceCm, &kElectrodeDistanceLimit}};

}  // namespace examview
