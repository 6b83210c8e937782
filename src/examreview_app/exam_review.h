#pragma once

#include <QObject>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "beats/beat_point.h"
#include "beats/icg_points.h"
#include "corrections/corrections.h"
#include "corrections/corrections_file.h"
#include "exam/exam_record.h"
#include "jobs/file_warnings.h"
#include "jobs/job_input.h"
#include "jobs/review_corrections.h"
#include "jobs/review_evaluation.h"

namespace examview {

// How a move comes about: a step of its own (a click, a snap), the start or a continuation of a
// drag, whose moves make one undo step, or a nudge by a key, whose run on one point makes one.
enum class MoveKind { Step, DragStart, DragMove, Nudge };

// One examination under review in a window: its record, the beats found at the rate given, the
// user's corrections (as read from beside the examination, then edited) with their undo
// history, and the analysis as the corrections make it. Each change re-evaluates the beats and
// says so by `changed`.
class ExamReview : public QObject {
    Q_OBJECT

  public:
    // `record`: the examination at `path` as checkedRecord gave it, with `warnings` (the
    // examination check's); `options`: its rate, calibration and B rule; `corrections`: those
    // beside it (reviewCorrections).
    ExamReview(std::shared_ptr<const ExamRecord> record, std::string path,
               const FileOptions& options, const ReviewCorrections& corrections,
               FileWarnings warnings);

    const ExamRecord& record() const { return *m_record; }
    const std::string& path() const { return m_path; }
    double rateHz() const { return m_evaluation.rateHz(); }
    const BeatAnalysis& analysis() const { return m_analysis; }
    const Corrections& corrections() const { return m_corrections; }
    // The examination's warnings as the corrections now make them, those of examtool's beats:
    // the examination check's, what did not fit the corrections (another rate, a beat no longer
    // found, ...), the rate check's and the implausible marks.
    const FileWarnings& warnings() const { return m_warnings; }
    QUndoStack& undoStack() { return m_undo; }
    // Whether there are corrections not saved.
    bool modified() const { return !m_undo.isClean(); }

    // Moves (or places, where the beat has none) point `point` of beat `beat` (0-based) to
    // `sample`, inside the record and between the beat's points on either side (Q < R < B < C <
    // X): a move stops at the neighbour. R stays between the beats beside and short of the points
    // set by hand; the points it does not pass are found anew. Back onto the point as found, the
    // correction is dropped.
    void movePoint(std::size_t beat, BeatPoint point, int sample, MoveKind kind);
    // Where point `point` of beat `beat` is now, or empty.
    std::optional<int> pointSample(std::size_t beat, BeatPoint point) const;
    // Moves a point of a beat by `samples`, as the keys do, from where it is; nothing when the
    // beat has no such point.
    void nudgePoint(std::size_t beat, BeatPoint point, int samples);
    // Moves B onto the nearest extremum of the slope of dZ/dt, C or X onto that of dZ/dt (both
    // smoothed as the analysis smooths them).
    void snapPoint(std::size_t beat, BeatPoint point);
    // Accepts a rejected beat over the analysis's reasons, or takes that back.
    void acceptBeat(std::size_t beat, bool accepted);
    bool isAcceptedByUser(std::size_t beat) const;
    // Adds a beat with its R at `sample`: false when a beat's R is there already.
    bool addBeat(int sample);
    void removeBeat(std::size_t beat);
    // Moves a point of the averaged beat to the sample of the average nearest to `ms` after R.
    void moveAveragePoint(BeatPoint point, double ms, MoveKind kind);
    void nudgeAveragePoint(BeatPoint point, int samples);
    // The calibration the command line gives this examination (its options and its sheet's row),
    // before the saved one and the header's values.
    const Calibration& givenCalibration() const { return m_evaluation.givenCalibration(); }
    // The command line's B rule, and the rule the analysis uses (the saved one where the command
    // line chose none).
    const BeatOptions& givenOptions() const { return m_evaluation.givenOptions(); }
    BRule bRule() const { return m_evaluation.used().bRule; }
    // Keeps `calibration` with the corrections, an undoable step; the analysis follows it where
    // the command line gives no value. With no point corrected yet, the corrections are then
    // made for the rule it chooses.
    void setCalibration(const SavedCalibration& calibration);
    // Sets beat `beat` aside or takes it back.
    void setAside(std::size_t beat, bool aside);
    bool isSetAside(std::size_t beat) const;

    // Where the corrections are kept: NAME.beats.json beside the examination.
    const std::string& correctionsPath() const { return m_correctionsFile; }
    // Whether the corrections file changed on disk since it was read or last saved.
    bool correctionsChangedOnDisk() const;
    // Writes the corrections, at the rate and for the rule of the file they were read from (those
    // of the window for a new file), with the keys that file held and this version does not
    // know. With `keepEarlier`, the file on disk is kept beside as NAME.beats.json.bak first.
    // Throws with the reason when they cannot be written, and they stay as they are, not saved.
    void save(bool keepEarlier = false);

  signals:
    void changed();

  private:
    friend class CorrectionsStep;
    void apply(const Corrections& corrections);
    // Begins a new run of moves where `kind` does not continue the last: a drag, or a nudge of
    // another point (`beat` of the average: the largest number).
    void startRun(MoveKind kind, std::size_t beat, BeatPoint point);
    void push(Corrections corrections, MoveKind kind, std::size_t beat = 0,
              BeatPoint point = BeatPoint::R);
    const BeatCorrection* correctionOfBeat(std::size_t beat) const;
    // Where `point` of `beat` may go: between its neighbours, R between the beats beside.
    std::pair<int, int> room(std::size_t beat, BeatPoint point) const;

    std::shared_ptr<const ExamRecord> m_record;
    std::string m_path;
    std::string m_correctionsFile;
    ReviewEvaluation m_evaluation;
    IcgSignals m_icg;
    // Of each beat of the analysis: the R its corrections are kept by, and its points before them.
    std::vector<int> m_keys;
    std::vector<BeatPoints> m_asFound;
    Corrections m_corrections;
    std::optional<FileStamp> m_stamp;
    FileWarnings m_warnings;
    BeatAnalysis m_analysis;
    QUndoStack m_undo;
    // Counts the drags and the runs of nudges, so that the moves of one join and those of the
    // next do not.
    int m_runs = 0;
    // The last run of nudges: its point, and the undo index after it.
    std::optional<std::pair<std::size_t, BeatPoint>> m_nudged;
    int m_nudgedIndex = -1;
};

}  // namespace examview
