#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beats/beat_doubt.h"
#include "beats/beat_options.h"
#include "beats/beat_point.h"
#include "beats/beat_reasons.h"
#include "beats/rate_check.h"
#include "beats/rate_range.h"
#include "beats/wave_template.h"
#include "exam/exam_record.h"

namespace examview {

// Where a value of the calibration came from: a calibration sheet's row for its file stands for
// the options (or the Python call's arguments), which stand for the header or the default.
// Corrections: saved with the corrections of the examination (the review window's calibration).
enum class ValueOrigin { Default, Header, Given, Sheet, Corrections };

// What the user tells about the impedance channel and the patient besides the header. Without
// `icgGainOhmPerSPerCount` and `z0Ohm` no haemodynamic value is computed. The height, weight and
// electrode distance, when given, stand for the header's.
struct Calibration {
    std::optional<double> icgGainOhmPerSPerCount;  // Ohm/s of dZ/dt per count of channel 2
    std::optional<double> z0Ohm;                   // base impedance of the thorax
    double rhoOhmCm = 135.0;                       // blood resistivity (Kubicek)
    double cvpMmHg = 0.0;                          // central venous pressure (SVR)
    std::optional<double> heightCm;
    std::optional<double> weightKg;
    std::optional<double> electrodeDistanceCm;
    // Where each value came from; a value set in code counts as given (the options and the
    // Python call mark the resistivity and the venous pressure they leave as the default's).
    struct Origins {
        ValueOrigin icgGain = ValueOrigin::Given;
        ValueOrigin z0 = ValueOrigin::Given;
        ValueOrigin rho = ValueOrigin::Given;
        ValueOrigin cvp = ValueOrigin::Given;
        ValueOrigin height = ValueOrigin::Given;
        ValueOrigin weight = ValueOrigin::Given;
        ValueOrigin electrodeDistance = ValueOrigin::Given;
    } origins;
};

// `calibration` with the header's height, weight and electrode distance where it gives none,
// their origin ValueOrigin::Header: the patient every formula and page takes.
Calibration withHeaderValues(Calibration calibration, const ExamRecord& record);

// A beat's haemodynamic values, each empty when an input is missing (see BeatSummary).
struct BeatValues {
    std::optional<double> svKubicekMl;
    std::optional<double> svSramekMl;
    std::optional<double> coLMin;           // Kubicek stroke volume times the beat's heart rate
    std::optional<double> pepLvetRatio;     // systolic time ratio
    std::optional<double> heatherOhmPerS2;  // (dZ/dt)max in Ohm/s over the Q-to-C time in s
    // The implausible results among them, each reason once.
    std::vector<Reason> implausible;
};

// One heart beat. Points are 1-based sample numbers of the record; a point that was not found
// is empty, and so is every value that needs it.
struct Beat {
    std::optional<int> q;           // Q-wave onset, channel 1: start of ventricular depolarisation
    std::optional<int> r;           // R peak, channel 1
    std::optional<int> b;           // B point: opening of the aortic valve (refined rule)
    std::optional<int> bTangent;    // B point by the tangent at the steepest rise meeting zero
    std::optional<int> c;           // C point: (dZ/dt)max
    std::optional<int> x;           // X point: closure of the aortic valve
    std::optional<double> rrMs;     // from the previous R
    std::optional<double> hrBpm;    // 60000 / rrMs
    std::optional<double> pepMs;    // pre-ejection period, Q to B
    std::optional<double> rbMs;     // R to B
    std::optional<double> lvetMs;   // B to X
    std::optional<double> dzdtMax;  // channel 2 at C, counts
    std::optional<double> dzdtMaxOhmPerS;  // the same, Ohm/s, when the gain is given
    // How far the found B may be trusted: 0 none of its estimates disagree, 1 B is wholly in
    // doubt. Empty without a found B, or where a user placed B. It never sets a beat aside.
    std::optional<double> doubt;
    std::optional<DoubtParts> doubtParts;
    BeatValues values;
    bool accepted = false;
    // The user accepted the beat over the analysis's reasons, which stay as they are.
    bool overruled = false;
    std::vector<Reason> reasons;  // why the analysis does not accept the beat
    // What a user changed: the points moved or placed ("q", "r", "b", "c", "x"), "accepted" for a
    // beat accepted over the analysis, "added" for a beat the analysis did not find.
    std::vector<std::string> corrected;
};

// The accepted beats aligned on R and averaged. Points are in ms after R.
struct AveragedBeat {
    int beatsUsed = 0;
    std::optional<double> qMs;  // negative: Q lies before R
    std::optional<double> bMs;
    // Where the second rule of a B's doubt puts it: the gap to `bMs` that the beats' shape of
    // upstroke gives, beside the noise.
    std::optional<double> secondBMs;
    std::optional<double> cMs;
    std::optional<double> xMs;
    std::optional<double> pepMs;
    std::optional<double> lvetMs;
    std::optional<double> dzdtMax;  // counts
    // Its smoothed dZ/dt's upstroke and trough, that guide a noisy beat's B and X.
    std::optional<WaveTemplate> upstroke;
    std::optional<WaveTemplate> trough;
    // The averaged waveforms, one value per sample; sample i lies at firstSampleMs + i * sampleMs
    // after R (firstSampleMs is negative: the average starts before R).
    double firstSampleMs = 0.0;
    double sampleMs = 0.0;
    std::vector<double> ecg;
    std::vector<double> icg;
    std::vector<std::string> corrected;  // the points a user moved: "q", "b", "c", "x"
};

// A value of the summary, or the reason why there is none.
struct SummaryValue {
    std::optional<double> value;
    std::optional<Reason> reason;  // empty when there is a value
    // The standard deviation over the accepted beats beside their median (fewer than two beats
    // give none); empty for a value that is not a median of the beats.
    std::optional<double> sd;
    // Why a value that is there lies outside what a body gives, or empty.
    std::optional<Reason> implausible;
};

// The record's values: medians over the accepted beats, haemodynamics from them.
struct BeatSummary {
    int beats = 0;
    int accepted = 0;
    SummaryValue hrBpm;
    SummaryValue pepMs;
    SummaryValue lvetMs;
    SummaryValue dzdtMax;  // counts
    SummaryValue dzdtMaxOhmPerS;
    SummaryValue pepLvetRatio;
    SummaryValue heatherOhmPerS2;
    SummaryValue tfcPerKOhm;  // thoracic fluid content, 1000 / Z0
    SummaryValue svKubicekMl;
    SummaryValue svSramekMl;
    SummaryValue coLMin;  // from the Kubicek stroke volume
    SummaryValue bsaM2;   // Du Bois
    SummaryValue ciLMinM2;
    SummaryValue mapMmHg;
    SummaryValue svrDynSCm5;
    // Where the averaged beat's PEP, R to B or LVET and the beats' medians disagree.
    std::vector<std::string> disagreements;
    // That the beats look taken at another rate, or that none is accepted.
    std::optional<RateWarning> rateWarning;
};

// The points of one beat as found on the record (1-based sample numbers), before any value is
// computed from them: what a user's correction replaces.
struct BeatPoints {
    std::optional<int> q;
    std::optional<int> r;
    std::optional<int> b;
    std::optional<int> bTangent;
    std::optional<int> c;
    std::optional<int> x;
    std::optional<DoubtParts> doubt;  // of the found B
    bool endsWithin = false;      // the record ends before the search for a missing point finished
    bool setAside = false;        // a user left the beat out
    bool contradicted = false;    // corrected points out of the beat's order: left out as well
    bool acceptedByUser = false;  // counts whatever the analysis finds against it
    std::vector<std::string> corrected;  // as Beat::corrected
};

// Whether `point` is among the `corrected` of a beat or the averaged beat.
bool isCorrected(const std::vector<std::string>& corrected, BeatPoint point);

struct BeatAnalysis {
    double rateHz = 0.0;
    // What the values were computed with: the header's height, weight and electrode distance where
    // the calibration gave none.
    Calibration calibration;
    std::vector<Beat> beats;
    AveragedBeat average;
    BeatSummary summary;
};

// The points of every beat of channel 1 (ECG) and channel 2 (dZ/dt) at `rateHz`, over all
// samples, in the order of their R. Throws std::invalid_argument when the rate is not valid.
std::vector<BeatPoints> findBeatPoints(const ExamRecord& record, double rateHz,
                                       const BeatOptions& options = {});

// The points of beats whose R lie at `rs` (1-based, in order), where `found` are the points
// findBeatPoints gave: a beat whose R and search window (up to the next R, over its cycle) are
// those of a found beat keeps that beat's points, the others are found anew as findBeatPoints
// finds them. Throws std::invalid_argument when the rate is not valid.
std::vector<BeatPoints> refindBeatPoints(const ExamRecord& record, double rateHz,
                                         const std::vector<BeatPoints>& found,
                                         const std::vector<int>& rs,
                                         const BeatOptions& options = {});

// The beats' values, their judgement, the averaged beat and the summary from the points of every
// beat (as `findBeatPoints` gives them, or as a user corrected them). Throws
// std::invalid_argument when the rate is not valid.
BeatAnalysis evaluateBeats(const ExamRecord& record, double rateHz,
                           const std::vector<BeatPoints>& points,
                           const Calibration& calibration = {}, const BeatOptions& options = {});

// The whole-record beat analysis of channel 1 (ECG) and channel 2 (dZ/dt) at `rateHz`, over all
// samples. Throws std::invalid_argument when the rate is not valid.
BeatAnalysis analyzeBeats(const ExamRecord& record, double rateHz,
                          const Calibration& calibration = {}, const BeatOptions& options = {});

}  // namespace examview
