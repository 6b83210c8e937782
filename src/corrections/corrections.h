#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "beats/calibration_values.h"

namespace examview {

// A user's corrections of the beat points of one examination: what `NAME.beats.json` beside the
// examination holds (corrections_json.h is its text, corrections_file.h reads and writes the file,
// apply_corrections.h applies it).
// Points are 1-based sample numbers of the record, as in BeatPoints; pointOf (beat_point.h)
// gives each placed point of a correction.

// The name of the B rule of the analysis when none is chosen (as --b-rule names it).
inline const std::string kDefaultBRule = nameOf(BeatOptions{}.bRule);

// Who corrected, and when.
struct CorrectionStamp {
    std::string user;  // the login name
    std::string time;  // ISO 8601 UTC, to the second: "2026-12-25T04:20:00Z"
};

// The login name of this process's user (the password database, else $LOGNAME, else "unknown")
// and the time now.
CorrectionStamp stampNow();

// What a file holds that this version does not know: each key with its value as JSON text, in
// the order of the keys' names. A save writes them back, so that a later version's fields
// outlive an edit here.
using UnknownKeys = std::vector<std::pair<std::string, std::string>>;

// The corrections of one beat, found by the R sample the analysis gave it (of a beat the user
// added, the R they gave it).
struct BeatCorrection {
    int r = 0;
    std::optional<int> movedR;  // where the user moved R; the beat is still found by `r`
    std::optional<int> q;       // a corrected point; empty: the point as found
    std::optional<int> b;
    std::optional<int> c;
    std::optional<int> x;
    bool setAside = false;  // the user left the beat out of the average and the summary
    // The user accepted the beat over the analysis's reasons. The mark follows a beat whose R
    // now lies within kAcceptedReachMs of `r` (another B rule, another rate).
    bool accepted = false;
    bool added = false;     // a beat the analysis did not find, at R `r`
    bool removed = false;   // a beat the analysis found that is none
    CorrectionStamp stamp;  // of the latest change
    UnknownKeys unknown;    // kept while the beat is

    // Nothing corrected and not set aside: the beat as the analysis judges it.
    bool empty() const;
};

// The corrections of the averaged beat. Its points are in samples of the average after its R
// (negative: before R), so that they are exact at the rate of the file; the averaged beat gives
// them in ms (sample x 1000 / rate), and its PEP and LVET follow them. They do not change the
// beats or the summary's medians, which come from the beats.
struct AverageCorrection {
    std::optional<int> q;
    std::optional<int> b;
    std::optional<int> c;
    std::optional<int> x;
    CorrectionStamp stamp;
    UnknownKeys unknown;

    bool empty() const;
};

constexpr double kAcceptedReachMs = 10.0;

// The calibration a user set in the review window, kept with the corrections: a value empty was
// not set there. A value set stands for the header's and the default; what the command line gives
// (its options, its sheet's row for the file) stands for it.
struct SavedCalibration : CalibrationValues {
    std::optional<BRule> bRule;  // the rule that places B

    bool empty() const;
    bool operator==(const SavedCalibration& other) const;
};

// `given` (the command line's calibration of the file, calibration_options.h) with each value it
// leaves open (no gain, no Z0, no height, weight or electrode distance, the default resistivity or
// venous pressure) taken from `saved`, its origin ValueOrigin::Corrections.
Calibration withSaved(Calibration given, const SavedCalibration& saved);

// `given` with the saved rule when the user chose none.
BeatOptions withSavedRule(BeatOptions given, const SavedCalibration& saved);

// Who makes new corrections sets the rate and the rule of the analysis they correct.
struct Corrections {
    double rateHz = 0.0;                // the rate the corrections were made at
    std::string bRule = kDefaultBRule;  // the B rule of the analysis they correct
    std::vector<BeatCorrection> beats;  // in the order of R, one per R
    AverageCorrection average;
    SavedCalibration calibration;
    UnknownKeys calibrationUnknown;  // of the file's "calibration"
    UnknownKeys unknown;             // of the file's top object

    // No point corrected, no beat set aside (the calibration aside).
    bool empty() const;
};

// The correction of the beat at `r`, made (empty) where there is none, keeping the order of R.
BeatCorrection& correctionOf(Corrections& corrections, int r);
// The correction of the beat at `r`, or null.
const BeatCorrection* findCorrection(const Corrections& corrections, int r);

// The edits of the review window. Each stamps what it changed; a beat left with nothing corrected,
// not set aside and no unknown key is removed, so that the file holds only real corrections.
void movePoint(Corrections& corrections, int r, BeatPoint point, int sample,
               const CorrectionStamp& stamp);
void restorePoint(Corrections& corrections, int r, BeatPoint point,
                  const CorrectionStamp& stamp);  // back to the point as found
void setAside(Corrections& corrections, int r, bool aside, const CorrectionStamp& stamp);
// Accepts the beat over the analysis's reasons, or takes that back.
void acceptBeat(Corrections& corrections, int r, bool accepted, const CorrectionStamp& stamp);
// Moves the R of the beat found at `r` to `sample`; back onto `r`, the move is dropped.
void moveR(Corrections& corrections, int r, int sample, const CorrectionStamp& stamp);
// Adds a beat at R `r`; removes the beat known by `r`: a beat the user added goes with all its
// corrections, a found one is marked removed.
void addBeat(Corrections& corrections, int r, const CorrectionStamp& stamp);
void removeBeat(Corrections& corrections, int r, const CorrectionStamp& stamp);
// `samplesAfterR`: on the average's own samples, negative before R.
void moveAveragePoint(Corrections& corrections, BeatPoint point, int samplesAfterR,
                      const CorrectionStamp& stamp);

}  // namespace examview
