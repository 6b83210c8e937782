#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_point.h"
#include "review_page/value_table.h"

namespace examview {

// The record's values: the medians over the accepted beats and, where it has them, the averaged
// beat's, each with its unit; a missing value shows as kNoValue.
ValueTable summaryTable(const BeatAnalysis& analysis);

// That the beats look taken at another rate ("! ..."), why values of the summary are missing
// ("— ROWS: REASON") and why values shown are implausible ("! ROWS: REASON, проверьте
// калибровку"), each reason once with the rows it explains (named without their units), in the
// order of the table.
std::vector<std::string> summaryNotes(const BeatAnalysis& analysis);

// The mark beside a beat's number and a point's name that a user corrected, and the note that
// says so under the summary when anything is corrected ("" when nothing is).
constexpr const char* kCorrectedMark = "*";
std::string correctionNote(const BeatAnalysis& analysis);

// Where a value came from, as the page writes it beside the value: "задано", "по таблице", "из
// исправлений", "из заголовка", "по умолчанию".
std::string originText(ValueOrigin origin);

// The calibration the values were computed with, each value with where it came from, in parts
// to be joined by commas: "Калибровка: dZ/dt 0,0005 Ом/с на отсчёт (по таблице)", "Z0 25 Ом
// (задано)", "ρ 135 Ом·см (по умолчанию)", ...
std::vector<std::string> calibrationParts(const Calibration& calibration);

// The patient's values the results were computed with, each run of values of one origin followed
// by it: "электроды 28 см, рост 182 см, вес 90 кг (по таблице), АД 120/80 мм рт. ст. (из
// заголовка)". The calibration's height, weight and electrode distance stand for the header's.
std::string patientText(const Calibration& calibration, const ExamRecord& record);

// One row per beat, every beat of the analysis: the beat's number (marked when corrected), R (s),
// RR, heart rate, PEP, LVET, (dZ/dt)max and, for a rejected beat, why; rejected rows shaded and
// red.
ValueTable everyBeatTable(const BeatAnalysis& analysis);

// The table of every beat as above with, before the reasons, the times of its Q, B, C and X in
// ms after its R: the window's table.
ValueTable everyBeatTableWithPoints(const BeatAnalysis& analysis);

// A point of a beat (0-based) as the window tells it while it is moved: "Удар 3, B: 62 мс после
// R; PEP 98 мс, LVET 290 мс".
std::string beatPointText(const BeatAnalysis& analysis, std::size_t beat, BeatPoint point);

// A point of the averaged beat as the window tells it while it is moved: "Усреднённый удар, B:
// 62 мс после R; PEP 98 мс, LVET 290 мс".
std::string averagePointText(const AveragedBeat& average, BeatPoint point);

// The table of every beat, rejected beats shaded with their reasons, in text as large as lets every
// row fit in `heightDots` of `page`, down to a smallest size; when even then there are more beats
// than rows, the last row says how many are left out.
ValueTable beatTable(const BeatAnalysis& analysis, const ReviewPage& page, std::int32_t heightDots);

}  // namespace examview
