#pragma once

namespace examview {

// The reasons the beat analysis gives, word for word: why a beat is not accepted, and why a
// summary value is empty. Whoever shows them in other words matches on these.

// A beat's.
constexpr const char* kReasonNoC = "no C point";
constexpr const char* kReasonNoB = "no B point";
constexpr const char* kReasonNoX = "no X point";
constexpr const char* kReasonRecordEnds = "the record ends within the beat";
constexpr const char* kReasonHeartRate = "heart rate outside 30-240 /min";
constexpr const char* kReasonLvet = "LVET outside 100-500 ms";
constexpr const char* kReasonEctopicRr = "RR differs from the neighbouring RR by more than 20 %";
constexpr const char* kReasonPepJump = "PEP differs from the neighbouring beats' by more than 40 %";
constexpr const char* kReasonLvetJump =
    "LVET differs from the neighbouring beats' by more than 25 %";
constexpr const char* kReasonSetAside = "set aside by the user";
// Corrected points out of the beat's order (Q < R < B < C < X), among themselves or with the
// points as found: none of its intervals can be told.
constexpr const char* kReasonCorrectionsContradict = "corrections contradict";

// A summary value's. A header or calibration value outside its range gives "NAME out of range",
// NAME one of: electrode distance, height, weight, systolic pressure, diastolic pressure, --z0,
// --rho, --cvp (values no body or calibration has), (dZ/dt)max (the calibrated peak, 0.1 to
// 20 Ohm/s).
constexpr const char* kReasonNoAcceptedBeat = "no accepted beat";
constexpr const char* kReasonNeedsCalibration = "needs --icg-gain and --z0";
constexpr const char* kReasonGainNotPositive = "--icg-gain must be positive";
constexpr const char* kReasonPressuresSwapped = "diastolic pressure not below systolic";
constexpr const char* kReasonDzdtNotPositive = "(dZ/dt)max not positive";
constexpr const char* kReasonCvpTooHigh = "--cvp not below the mean arterial pressure";
constexpr const char* kReasonNeedsGain = "needs --icg-gain";
constexpr const char* kReasonNeedsZ0 = "needs --z0";
constexpr const char* kReasonNoQ = "no Q onset";

// Why a value that is computed lies outside what a resting or exercising body gives: the value
// stands, marked, for the user to check the calibration.
constexpr const char* kImplausibleZ0 = "Z0 outside 10-60 Ohm";
constexpr const char* kImplausibleSv = "stroke volume outside 20-250 ml";
constexpr const char* kImplausibleCo = "cardiac output outside 1-20 l/min";

}  // namespace examview
