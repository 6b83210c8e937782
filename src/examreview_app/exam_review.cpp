/*
 * Holds a record under review with its corrections and makes edits undoable. An editing method
 * copies m_corrections, changes the copy and gives it to push; the undo stack then calls redo,
 * which runs apply, where the corrections are replaced, the analysis is made anew and changed is
 * emitted. Callers name a beat by its index in the current analysis, while corrections are found
 * by the key in m_keys, so an index holds only until the next apply. Drags and nudges carry a run
 * number, by which the stack merges them into one step.
 */
#include "examreview_app/exam_review.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "beats/extremum.h"
#include "corrections/apply_corrections.h"

namespace examview {

namespace {

// The averaged beat, where a beat's number goes.
constexpr std::size_t kAverage = std::numeric_limits<std::size_t>::max();

}  // namespace

// One undoable change of the corrections: the corrections before and after it.
class CorrectionsStep : public QUndoCommand {
  public:
    // Both states are held whole, so undoing needs no inverse of the edit.
    CorrectionsStep(ExamReview& review, Corrections before, Corrections after, int mergeId)
        : m_review(review),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_mergeId(mergeId) {}

    // QUndoStack calls redo as the step is pushed, so this is also how a new edit first takes
    // effect.
    void redo() override { m_review.apply(m_after); }
    void undo() override { m_review.apply(m_before); }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override {
        // The stack asks this when both ids are equal and not -1, after the newer step's redo has
        // run. m_before stays as it was: a drag over 100, 101 and 105 goes back to 100 in one
        // undo.
        m_after = static_cast<const CorrectionsStep*>(other)->m_after;
        return true;
    }

  private:
    ExamReview& m_review;
    Corrections m_before;
    Corrections m_after;
    int m_mergeId;
};

// `record` is empty once moved from, so the later initialisers read m_record.
ExamReview::ExamReview(std::shared_ptr<const ExamRecord> record, std::string path,
                       const FileOptions& options, const ReviewCorrections& corrections,
                       FileWarnings warnings)
    : m_record(std::move(record)),
      m_path(std::move(path)),
      m_correctionsFile(corrections.file),
      m_evaluation(*m_record, options.rateHz, options.calibration, options.beat, corrections),
      m_icg(prepareIcg(m_record->Channel2.samples, options.rateHz)),
      m_stamp(corrections.loaded.stamp),
      m_warnings(std::move(warnings)) {
    // The loaded corrections are applied without the stack, so undo cannot go back behind them.
    apply(corrections.loaded.corrections);
}

void ExamReview::apply(const Corrections& corrections) {
    m_corrections = corrections;
    CorrectedAnalysis corrected = m_evaluation.evaluate(*m_record, m_corrections, m_warnings);
    // The three results share one index: m_keys[i] and m_asFound[i] belong to m_analysis.beats[i].
    // All are replaced before changed is emitted, so that listeners do not see a mixture.
    m_analysis = std::move(corrected.analysis);
    m_keys = std::move(corrected.keys);
    m_asFound = std::move(corrected.asFound);
    emit changed();
}

void ExamReview::startRun(MoveKind kind, std::size_t beat, BeatPoint point) {
    // A nudge continues the run of the nudges just before it, of the same point.
    const bool continues = kind == MoveKind::Nudge && m_nudged == std::pair{beat, point} &&
                           m_undo.index() == m_nudgedIndex;
    // A DragMove opens no run and joins that of its DragStart. For nudges, another step or an undo
    // in between shifts the stack's index, and the next nudge starts afresh.
    if (kind == MoveKind::DragStart || (kind == MoveKind::Nudge && !continues)) {
        // The number wraps from 1073741823 to 0, so it cannot turn negative and meet the -1 that
        // forbids merging.
        m_runs = (m_runs + 1) % (1 << 30);
    }
}

void ExamReview::push(Corrections corrections, MoveKind kind, std::size_t beat, BeatPoint point) {
    // An undo step whose id is -1 joins no other.
    const int mergeId = kind == MoveKind::Step ? -1 : m_runs;
    m_undo.push(new CorrectionsStep(*this, m_corrections, std::move(corrections), mergeId));
    if (kind == MoveKind::Nudge) {
        m_nudged = std::pair{beat, point};
        // Taken after the push, which advances the index; a push that merged leaves it where it
        // was.
        m_nudgedIndex = m_undo.index();
    }
}

std::optional<int> ExamReview::pointSample(std::size_t beat, BeatPoint point) const {
    return beat < m_analysis.beats.size() ? pointOf(m_analysis.beats[beat], point) : std::nullopt;
}

const BeatCorrection* ExamReview::correctionOfBeat(std::size_t beat) const {
    return beat < m_keys.size() ? findCorrection(m_corrections, m_keys[beat]) : nullptr;
}

// Gives the first and last sample, both included and counted from 1, where the point may stand. A
// result with low above high means there is no room. `beat` must be a valid index, which the
// callers check first.
std::pair<int, int> ExamReview::room(std::size_t beat, BeatPoint point) const {
    const Beat& of = m_analysis.beats[beat];
    int low = 1;
    int high = kSamplesPerChannel;
    if (point == BeatPoint::R) {
        if (beat > 0) {
            // R is read unchecked, so each beat must have one. With neighbours at 200 and 260, R
            // may go from 201 to 259.
            low = *m_analysis.beats[beat - 1].r + 1;
        }
        if (beat + 1 < m_analysis.beats.size()) {
            high = *m_analysis.beats[beat + 1].r - 1;
        }
    }
    const auto at = std::find(std::begin(kBeatPoints), std::end(kBeatPoints), point);
    // R passes the points found, which are found anew about it; the others stop at every point.
    const auto bounds = [&](BeatPoint other) {
        return point != BeatPoint::R || isCorrected(of.corrected, other);
    };
    // The order of kBeatPoints is taken as the order in time: a C between B at 310 and X at 390
    // may stand at 311 to 389. Points not found set no bound.
    for (auto before = std::begin(kBeatPoints); before != at; ++before) {
        if (const std::optional<int> sample = pointOf(of, *before); sample && bounds(*before)) {
            low = std::max(low, *sample + 1);
        }
    }
    for (auto after = at + 1; after != std::end(kBeatPoints); ++after) {
        if (const std::optional<int> sample = pointOf(of, *after); sample && bounds(*after)) {
            high = std::min(high, *sample - 1);
        }
    }
    return {low, high};
}

void ExamReview::movePoint(std::size_t beat, BeatPoint point, int sample, MoveKind kind) {
    // This comes before the early returns because a DragStart usually moves nothing; without its
    // new run the moves after it would merge into the drag before.
    startRun(kind, beat, point);
    if (beat >= m_keys.size()) {
        return;
    }
    const auto [low, high] = room(beat, point);
    if (low > high) {
        return;
    }
    // std::clamp needs low not above high, which the return above ensures. A drag past the end
    // stops there: 300 in a room of 201 to 259 gives 259.
    const int target = std::clamp(sample, low, high);
    if (pointSample(beat, point) == target) {
        return;
    }
    const int key = m_keys[beat];
    Corrections corrections = m_corrections;
    if (point == BeatPoint::R) {
        const BeatCorrection* correction = correctionOfBeat(beat);
        // An added beat is not moved to a sample under which a correction is already kept, as
        // addBeat refuses such a sample too.
        if (correction != nullptr && correction->added && findCorrection(corrections, target)) {
            return;
        }
        moveR(corrections, key, target, stampNow());
    } else if (pointOf(m_asFound[beat], point) == target) {
        // A point brought back to where the analysis had found it is restored, not recorded as
        // moved there.
        restorePoint(corrections, key, point, stampNow());
    } else {
        // The qualified name is needed, since the member of the same name hides the free function
        // here.
        examview::movePoint(corrections, key, point, target, stampNow());
    }
    push(std::move(corrections), kind, beat, point);
}

void ExamReview::nudgePoint(std::size_t beat, BeatPoint point, int samples) {
    if (const std::optional<int> sample = pointSample(beat, point)) {
        movePoint(beat, point, *sample + samples, MoveKind::Nudge);
    }
}

void ExamReview::snapPoint(std::size_t beat, BeatPoint point) {
    const std::optional<int> sample = pointSample(beat, point);
    if (!sample || point == BeatPoint::Q || point == BeatPoint::R) {
        return;
    }
    const auto [low, high] = room(beat, point);
    // B is an onset, on the slope; C and X are turns of dZ/dt itself.
    const std::vector<float>& signal = point == BeatPoint::B ? m_icg.slope : m_icg.level;
    // Samples count from 1 and the signal's elements from 0: sample 310 is element 309, and an
    // extremum at element 312 is sent on as sample 313.
    if (const std::optional<int> extremum =
            nearestExtremum(signal, *sample - 1, low - 1, high - 1)) {
        movePoint(beat, point, *extremum + 1, MoveKind::Step);
    }
}

void ExamReview::acceptBeat(std::size_t beat, bool accepted) {
    // Asking for the state that already holds makes no undo step.
    if (beat >= m_keys.size() || isAcceptedByUser(beat) == accepted) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::acceptBeat(corrections, m_keys[beat], accepted, stampNow());
    push(std::move(corrections), MoveKind::Step);
}

bool ExamReview::isAcceptedByUser(std::size_t beat) const {
    const BeatCorrection* correction = correctionOfBeat(beat);
    return correction != nullptr && correction->accepted;
}

bool ExamReview::addBeat(int sample) {
    // Beats and corrections are both asked, because a correction is found by its key, which need
    // not be the sample where its beat's R now stands.
    if (sample < 1 || sample > kSamplesPerChannel ||
        std::any_of(m_analysis.beats.begin(), m_analysis.beats.end(),
                    [&](const Beat& beat) { return beat.r == sample; }) ||
        findCorrection(m_corrections, sample)) {
        return false;
    }
    Corrections corrections = m_corrections;
    examview::addBeat(corrections, sample, stampNow());
    push(std::move(corrections), MoveKind::Step);
    return true;
}

void ExamReview::removeBeat(std::size_t beat) {
    if (beat >= m_keys.size()) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::removeBeat(corrections, m_keys[beat], stampNow());
    push(std::move(corrections), MoveKind::Step);
}

void ExamReview::moveAveragePoint(BeatPoint point, double ms, MoveKind kind) {
    // kAverage takes the place of a beat's index, so a nudge here does not continue the run of a
    // beat's point.
    startRun(kind, kAverage, point);
    const AveragedBeat& average = m_analysis.average;
    // Written as a negation so that a NaN sample length is turned away along with zero, before the
    // division.
    if (point == BeatPoint::R || !(average.sampleMs > 0) || !std::isfinite(ms)) {
        return;
    }
    // With samples of 2 ms, 51 ms is 25.5 samples and rounds to 26; times before R give negative
    // counts.
    const int samplesAfterR = static_cast<int>(std::lround(ms / average.sampleMs));
    const std::optional<double> now = pointMsOf(average, point);
    // The places are compared in whole samples, so a drag that stays within one sample makes no
    // step.
    if (now && std::lround(*now / average.sampleMs) == samplesAfterR) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::moveAveragePoint(corrections, point, samplesAfterR, stampNow());
    push(std::move(corrections), kind, kAverage, point);
}

void ExamReview::nudgeAveragePoint(BeatPoint point, int samples) {
    const AveragedBeat& average = m_analysis.average;
    if (const std::optional<double> ms = pointMsOf(average, point)) {
        // The step is made in milliseconds and rounded to a sample again: one sample on from 52
        // ms, at 2 ms each, is 54 ms, sample 27.
        moveAveragePoint(point, *ms + samples * average.sampleMs, MoveKind::Nudge);
    }
}

void ExamReview::setAside(std::size_t beat, bool aside) {
    if (beat >= m_keys.size() || isSetAside(beat) == aside) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::setAside(corrections, m_keys[beat], aside, stampNow());
    push(std::move(corrections), MoveKind::Step);
}

void ExamReview::setCalibration(const SavedCalibration& calibration) {
    if (calibration == m_corrections.calibration) {
        return;
    }
    Corrections corrections = m_corrections;
    corrections.calibration = calibration;
    // Tested with the new calibration already in place. Corrections that are not empty keep the
    // rule recorded with them.
    if (corrections.empty()) {
        corrections.bRule = nameOf(withSavedRule(m_evaluation.givenOptions(), calibration).bRule);
    }
    push(std::move(corrections), MoveKind::Step);
}

bool ExamReview::isSetAside(std::size_t beat) const {
    const BeatCorrection* correction = correctionOfBeat(beat);
    return correction != nullptr && correction->setAside;
}

bool ExamReview::correctionsChangedOnDisk() const {
    return changedOnDisk(correctionsPath(), m_stamp);
}

void ExamReview::save(bool keepEarlier) {
    // The new stamp replaces the one from loading, so that this write is not taken for a change
    // made by others. Should writing throw, the stamp stays and the stack is not marked clean.
    m_stamp = writeCorrections(correctionsPath(), m_corrections, m_path, keepEarlier);
    m_undo.setClean();
}

}  // namespace examview
