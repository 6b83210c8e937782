#include "corrections/corrections.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>

namespace examview {

CorrectionStamp stampNow() {
    CorrectionStamp stamp;
    const struct passwd* entry = ::getpwuid(::geteuid());
    const char* logname = std::getenv("LOGNAME");
    stamp.user = entry && entry->pw_name && *entry->pw_name ? entry->pw_name
                 : logname && *logname                      ? logname
                                                            : "unknown";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    stamp.time = text;
    return stamp;
}

namespace {

template <typename Points>
bool noPoint(const Points& points) {
    return std::none_of(std::begin(kPlacedPoints), std::end(kPlacedPoints),
                        [&](BeatPoint point) { return pointOf(points, point).has_value(); });
}

// A beat left as the analysis judges it holds nothing worth keeping, but for what another
// version wrote in it.
void dropIfEmpty(Corrections& corrections, int r) {
    auto& beats = corrections.beats;
    beats.erase(std::remove_if(beats.begin(), beats.end(),
                               [r](const BeatCorrection& beat) {
                                   return beat.r == r && beat.empty() && beat.unknown.empty();
                               }),
                beats.end());
}

}  // namespace

bool BeatCorrection::empty() const {
    return noPoint(*this) && !movedR && !setAside && !accepted && !added && !removed;
}

bool AverageCorrection::empty() const {
    return noPoint(*this);
}

bool Corrections::empty() const {
    return beats.empty() && average.empty();
}

bool SavedCalibration::empty() const {
    return *this == SavedCalibration{};
}

bool SavedCalibration::operator==(const SavedCalibration& other) const {
    for (const CalibrationField& field : kCalibrationFields) {
        if (this->*field.value != other.*field.value)
            return false;
    }
    return bRule == other.bRule;
}

BeatOptions withSavedRule(BeatOptions given, const SavedCalibration& saved) {
    if (!given.bRuleChosen && saved.bRule)
        given.bRule = *saved.bRule;
    return given;
}

Calibration withSaved(Calibration given, const SavedCalibration& saved) {
    Calibration::Origins& origins = given.origins;
    const auto take = [](std::optional<double>& value, ValueOrigin& origin,
                         const std::optional<double>& kept) {
        if (!value && kept) {
            value = kept;
            origin = ValueOrigin::Corrections;
        }
    };
    take(given.icgGainOhmPerSPerCount, origins.icgGain, saved.icgGainOhmPerSPerCount);
    take(given.z0Ohm, origins.z0, saved.z0Ohm);
    take(given.heightCm, origins.height, saved.heightCm);
    take(given.weightKg, origins.weight, saved.weightKg);
    take(given.electrodeDistanceCm, origins.electrodeDistance, saved.electrodeDistanceCm);
    // The resistivity and the venous pressure always hold a value: the default gives way.
    const auto takeOverDefault = [](double& value, ValueOrigin& origin,
                                    const std::optional<double>& kept) {
        if (origin == ValueOrigin::Default && kept) {
            value = *kept;
            origin = ValueOrigin::Corrections;
        }
    };
    takeOverDefault(given.rhoOhmCm, origins.rho, saved.rhoOhmCm);
    takeOverDefault(given.cvpMmHg, origins.cvp, saved.cvpMmHg);
    return given;
}

BeatCorrection& correctionOf(Corrections& corrections, int r) {
    auto& beats = corrections.beats;
    const auto at =
        std::lower_bound(beats.begin(), beats.end(), r,
                         [](const BeatCorrection& beat, int key) { return beat.r < key; });
    if (at != beats.end() && at->r == r)
        return *at;
    BeatCorrection made;
    made.r = r;
    return *beats.insert(at, made);
}

const BeatCorrection* findCorrection(const Corrections& corrections, int r) {
    const auto& beats = corrections.beats;
    const auto at =
        std::lower_bound(beats.begin(), beats.end(), r,
                         [](const BeatCorrection& beat, int key) { return beat.r < key; });
    return at != beats.end() && at->r == r ? &*at : nullptr;
}

void movePoint(Corrections& corrections, int r, BeatPoint point, int sample,
               const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    pointOf(beat, point) = sample;
    beat.stamp = stamp;
}

void restorePoint(Corrections& corrections, int r, BeatPoint point, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    pointOf(beat, point).reset();
    beat.stamp = stamp;
    dropIfEmpty(corrections, r);
}

void setAside(Corrections& corrections, int r, bool aside, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    beat.setAside = aside;
    beat.stamp = stamp;
    dropIfEmpty(corrections, r);
}

void acceptBeat(Corrections& corrections, int r, bool accepted, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    beat.accepted = accepted;
    beat.stamp = stamp;
    dropIfEmpty(corrections, r);
}

void moveR(Corrections& corrections, int r, int sample, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    // A beat the user added is known by where its R is.
    if (beat.added) {
        BeatCorrection moved = beat;
        moved.r = sample;
        moved.stamp = stamp;
        corrections.beats.erase(corrections.beats.begin() + (&beat - corrections.beats.data()));
        correctionOf(corrections, sample) = std::move(moved);
        return;
    }
    beat.movedR = sample == r ? std::nullopt : std::optional<int>(sample);
    beat.stamp = stamp;
    dropIfEmpty(corrections, r);
}

void addBeat(Corrections& corrections, int r, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    beat.added = true;
    beat.removed = false;
    beat.stamp = stamp;
}

void removeBeat(Corrections& corrections, int r, const CorrectionStamp& stamp) {
    BeatCorrection& beat = correctionOf(corrections, r);
    if (beat.added) {
        corrections.beats.erase(corrections.beats.begin() + (&beat - corrections.beats.data()));
        return;
    }
    beat.removed = true;
    beat.stamp = stamp;
}

void moveAveragePoint(Corrections& corrections, BeatPoint point, int samplesAfterR,
                      const CorrectionStamp& stamp) {
    pointOf(corrections.average, point) = samplesAfterR;
    corrections.average.stamp = stamp;
}

}  // namespace examview
