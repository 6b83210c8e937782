#include "reviewer/exam_review.h"

#include <algorithm>
#include <cmath>

#include "corrections/apply_corrections.h"

namespace examview {

namespace {

CorrectablePoint correctableOf(BeatPointName point) {
    switch (point) {
        case BeatPointName::Q:
            return CorrectablePoint::Q;
        case BeatPointName::C:
            return CorrectablePoint::C;
        case BeatPointName::X:
            return CorrectablePoint::X;
        case BeatPointName::B:
        case BeatPointName::R:
            break;
    }
    return CorrectablePoint::B;
}

template <typename Points>
std::optional<int> sampleOf(const Points& points, BeatPointName point) {
    switch (point) {
        case BeatPointName::Q:
            return points.q;
        case BeatPointName::R:
            return points.r;
        case BeatPointName::B:
            return points.b;
        case BeatPointName::C:
            return points.c;
        case BeatPointName::X:
            break;
    }
    return points.x;
}

std::optional<double> averageMsOf(const AveragedBeat& average, BeatPointName point) {
    switch (point) {
        case BeatPointName::Q:
            return average.qMs;
        case BeatPointName::R:
            return 0.0;
        case BeatPointName::B:
            return average.bMs;
        case BeatPointName::C:
            return average.cMs;
        case BeatPointName::X:
            break;
    }
    return average.xMs;
}

}  // namespace

// One undoable change of the corrections: the corrections before and after it.
class CorrectionsStep : public QUndoCommand {
  public:
    CorrectionsStep(ExamReview& review, Corrections before, Corrections after, int mergeId)
        : m_review(review),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_mergeId(mergeId) {}

    void redo() override { m_review.apply(m_after); }
    void undo() override { m_review.apply(m_before); }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override {
        m_after = static_cast<const CorrectionsStep*>(other)->m_after;
        return true;
    }

  private:
    ExamReview& m_review;
    Corrections m_before;
    Corrections m_after;
    int m_mergeId;
};

ExamReview::ExamReview(ExamRecord record, std::string path, double rateHz, Calibration calibration,
                       BeatOptions options, LoadedCorrections loaded)
    : m_record(std::move(record)),
      m_path(std::move(path)),
      m_rateHz(rateHz),
      m_calibration(calibration),
      m_options(options),
      m_found(findBeatPoints(m_record, rateHz, options)),
      m_stamp(loaded.stamp),
      m_fileWarnings(std::move(loaded.warnings)) {
    // Corrections begun here are made at this rate, for this rule.
    if (!loaded.stamp) {
        loaded.corrections.rateHz = rateHz;
        loaded.corrections.bRule = nameOf(options.bRule);
    }
    apply(loaded.corrections);
}

void ExamReview::apply(const Corrections& corrections) {
    m_corrections = corrections;
    CorrectedAnalysis corrected =
        evaluateCorrected(m_record, m_rateHz, m_found, m_corrections, m_calibration, m_options);
    m_analysis = std::move(corrected.analysis);
    m_warnings = m_fileWarnings;
    m_warnings.insert(m_warnings.end(), corrected.warnings.begin(), corrected.warnings.end());
    emit changed();
}

void ExamReview::push(Corrections corrections, MoveKind kind) {
    // An undo step whose id is -1 joins no other.
    const int mergeId = kind == MoveKind::Step ? -1 : m_drags;
    m_undo.push(new CorrectionsStep(*this, m_corrections, std::move(corrections), mergeId));
}

std::optional<int> ExamReview::pointSample(std::size_t beat, BeatPointName point) const {
    return beat < m_analysis.beats.size() ? sampleOf(m_analysis.beats[beat], point) : std::nullopt;
}

void ExamReview::movePoint(std::size_t beat, BeatPointName point, int sample, MoveKind kind) {
    if (kind == MoveKind::DragStart) {
        m_drags = (m_drags + 1) % (1 << 30);
    }
    const std::optional<int> r = beat < m_found.size() ? m_found[beat].r : std::nullopt;
    const int target = std::clamp(sample, 1, kSamplesPerChannel);
    if (!r || point == BeatPointName::R || pointSample(beat, point) == target) {
        return;
    }
    Corrections corrections = m_corrections;
    if (sampleOf(m_found[beat], point) == target) {
        restorePoint(corrections, *r, correctableOf(point), stampNow());
    } else {
        examview::movePoint(corrections, *r, correctableOf(point), target, stampNow());
    }
    push(std::move(corrections), kind);
}

void ExamReview::nudgePoint(std::size_t beat, BeatPointName point, int samples) {
    if (const std::optional<int> sample = pointSample(beat, point)) {
        movePoint(beat, point, *sample + samples, MoveKind::Step);
    }
}

void ExamReview::moveAveragePoint(BeatPointName point, double ms, MoveKind kind) {
    if (kind == MoveKind::DragStart) {
        m_drags = (m_drags + 1) % (1 << 30);
    }
    const AveragedBeat& average = m_analysis.average;
    if (point == BeatPointName::R || !(average.sampleMs > 0) || !std::isfinite(ms)) {
        return;
    }
    const int samplesAfterR = static_cast<int>(std::lround(ms / average.sampleMs));
    const std::optional<double> now = averageMsOf(average, point);
    if (now && std::lround(*now / average.sampleMs) == samplesAfterR) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::moveAveragePoint(corrections, correctableOf(point), samplesAfterR, stampNow());
    push(std::move(corrections), kind);
}

void ExamReview::nudgeAveragePoint(BeatPointName point, int samples) {
    const AveragedBeat& average = m_analysis.average;
    if (const std::optional<double> ms = averageMsOf(average, point)) {
        moveAveragePoint(point, *ms + samples * average.sampleMs, MoveKind::Step);
    }
}

void ExamReview::setAside(std::size_t beat, bool aside) {
    if (beat >= m_found.size() || !m_found[beat].r || isSetAside(beat) == aside) {
        return;
    }
    Corrections corrections = m_corrections;
    examview::setAside(corrections, *m_found[beat].r, aside, stampNow());
    push(std::move(corrections), MoveKind::Step);
}

bool ExamReview::isSetAside(std::size_t beat) const {
    if (beat >= m_found.size() || !m_found[beat].r) {
        return false;
    }
    const BeatCorrection* correction = findCorrection(m_corrections, *m_found[beat].r);
    return correction != nullptr && correction->setAside;
}

std::string ExamReview::correctionsPath() const {
    return correctionsPathFor(m_path);
}

bool ExamReview::correctionsChangedOnDisk() const {
    return changedOnDisk(correctionsPath(), m_stamp);
}

void ExamReview::save(bool keepEarlier) {
    m_stamp = writeCorrections(correctionsPath(), m_corrections, m_path, keepEarlier);
    m_undo.setClean();
}

}  // namespace examview
