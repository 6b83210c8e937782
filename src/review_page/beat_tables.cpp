/*
 * Turns a finished beat analysis into the tables and Russian texts that the review shows. One list
 * of summary lines feeds both the summary table and the notes under it, so a row and the note that
 * explains it share a name and a mark. The table of beats is built with a row for each beat, and
 * two variants start from it: one inserts the point times before the reasons, the other shrinks
 * the text and cuts rows to fit a height. The functions keep nothing between calls and return
 * their results by value.
 */
#include "review_page/beat_tables.h"

#include <algorithm>
#include <iterator>

#include "exam/joined_text.h"
#include "review_page/rate_warning_text.h"
#include "review_page/reason_texts.h"
#include "review_page/review_text.h"
#include "review_page/value_labels.h"

namespace examview {

namespace {

// The text height of the summary and the one that the table of beats starts from before it is
// shrunk to fit.
constexpr double kTextHeightMm = 2.3;
// The smallest text of the table of beats (5 points), and the steps down to it.
constexpr double kSmallestTextHeightMm = 1.8;
// From 2.3 down to 1.8 in these steps there are six heights to try.
constexpr double kTextStepMm = 0.1;

// One row of the summary before it is put into text. `median` points into the analysis's summary,
// so a line must not outlive the analysis it was made from. An empty `average` leaves its cell
// blank, and `decimals` serves both numbers.
struct SummaryLine {
    std::string name;
    const SummaryValue* median;
    std::optional<double> average;
    int decimals;
};

// What marks an implausible value and its note.
constexpr const char* kImplausibleMark = "!";

// The order of this list is the order of the table's rows and, through the first row each reason
// explains, of the notes as well.
std::vector<SummaryLine> summaryLines(const BeatAnalysis& analysis) {
    const BeatSummary& s = analysis.summary;
    const AveragedBeat& a = analysis.average;
    const std::optional<double> gain = analysis.calibration.icgGainOhmPerSPerCount;
    std::vector<SummaryLine> lines{{valueLabel("hr_bpm"), &s.hrBpm, std::nullopt, 1},
                                   {valueLabel("pep_ms"), &s.pepMs, a.pepMs, 0},
                                   {valueLabel("lvet_ms"), &s.lvetMs, a.lvetMs, 0},
                                   {valueLabel("dzdt_max"), &s.dzdtMax, a.dzdtMax, 0}};
    // The row in Ohm/s exists only with a gain. The averaged beat holds its maximum in counts, so
    // it is converted here: 3000 counts at a gain of 0.0005 give 1.50.
    if (gain) {
        lines.push_back({valueLabel("dzdt_max_ohm_s"), &s.dzdtMaxOhmPerS,
                         a.dzdtMax ? std::optional<double>(*a.dzdtMax * *gain) : std::nullopt, 2});
    }
    // These values have a median only. They are appended after the optional row, so their order is
    // the same with a gain and without one.
    const std::vector<SummaryLine> values{
        {valueLabel("pep_lvet_ratio"), &s.pepLvetRatio, std::nullopt, 3},
        {valueLabel("heather_ohm_s2"), &s.heatherOhmPerS2, std::nullopt, 1},
        {valueLabel("tfc_per_kohm"), &s.tfcPerKOhm, std::nullopt, 1},
        {valueLabel("sv_kubicek_ml"), &s.svKubicekMl, std::nullopt, 1},
        {valueLabel("sv_sramek_ml"), &s.svSramekMl, std::nullopt, 1},
        {valueLabel("co_l_min"), &s.coLMin, std::nullopt, 2},
        {valueLabel("bsa_m2"), &s.bsaM2, std::nullopt, 2},
        {valueLabel("ci_l_min_m2"), &s.ciLMinM2, std::nullopt, 2},
        {valueLabel("map_mmhg"), &s.mapMmHg, std::nullopt, 1},
        {valueLabel("svr_dyn_s_cm5"), &s.svrDynSCm5, std::nullopt, 0},
    };
    lines.insert(lines.end(), values.begin(), values.end());
    return lines;
}

// The median as the table shows it, marked when it is implausible.
std::string medianText(const SummaryLine& line) {
    const std::string text = decimalText(line.median->value, line.decimals);
    return line.median->implausible ? text + " " + kImplausibleMark : text;
}

// A number of the calibration, with a decimal comma and no zeros after its digits.
std::string calibrationNumber(double value) {
    return compactDecimalText(value, 12);
}

// Fills one row of everyBeatTable. The nine cells must stay in the order of that table's columns,
// with the reasons last, since everyBeatTableWithPoints inserts its cells just before them.
TableRow beatRow(const BeatAnalysis& analysis, std::size_t i) {
    const Beat& beat = analysis.beats[i];
    std::optional<double> rSeconds;
    if (beat.r) {
        // Samples count from 1, so sample 1 lies at 0 s; at 1000 Hz an R at sample 2001 lies at 2
        // s.
        rSeconds = (*beat.r - 1) / analysis.rateHz;
    }
    // With a gain, (dZ/dt)max in Ohm/s, as the column's title says.
    const std::string dzdt = analysis.calibration.icgGainOhmPerSPerCount
                                 ? decimalText(beat.dzdtMaxOhmPerS, 2)
                                 : decimalText(beat.dzdtMax, 0);
    // Beats are shown from 1 while `i` counts from 0: index 2 with a corrected point reads "3*".
    const std::string number =
        std::to_string(i + 1) + (beat.corrected.empty() ? "" : kCorrectedMark);
    TableRow row{{number, decimalText(rSeconds, 3), decimalText(beat.rrMs, 0),
                  decimalText(beat.hrBpm, 1), decimalText(beat.pepMs, 0),
                  decimalText(beat.lvetMs, 0), dzdt, decimalText(beat.doubt, 2),
                  beatReasonsText(beat)}};
    row.shaded = !beat.accepted;
    row.colour = beat.accepted ? Colour::Black : Colour::Red;
    return row;
}

// Where a point of a beat lies after its R, in ms (negative before it).
std::optional<double> msAfterR(const BeatAnalysis& analysis, const Beat& beat, BeatPoint point) {
    const std::optional<int>& sample = pointOf(beat, point);
    // Without the point or without an R there is nothing to measure between, so the time stays
    // unset.
    if (!sample || !beat.r) {
        return std::nullopt;
    }
    // At 500 Hz a Q that comes 40 samples before its R gives -80 ms.
    return (*sample - *beat.r) * 1000.0 / analysis.rateHz;
}

}  // namespace

// The switch has no default, so a compiler that checks enumerators can point out a new origin
// without a text; a value outside the cases gives an empty one.
std::string originText(ValueOrigin origin) {
    switch (origin) {
        case ValueOrigin::Default:
            return "по умолчанию";
        case ValueOrigin::Header:
            return "из заголовка";
        case ValueOrigin::Given:
            return "задано";
        case ValueOrigin::Sheet:
            return "по таблице";
        case ValueOrigin::Corrections:
            return "из исправлений";
    }
    return "";
}

// Widens the finished table instead of building its own. The titles and the cells of each row are
// inserted at the same index, which keeps every column under its title.
ValueTable everyBeatTableWithPoints(const BeatAnalysis& analysis) {
    ValueTable table = everyBeatTable(analysis);
    // Before the last column, the reasons.
    const auto at = static_cast<std::ptrdiff_t>(table.columns.size() - 1);
    std::vector<TableColumn> columns;
    for (const BeatPoint point : kPlacedPoints) {
        columns.push_back({std::string(pointLetter(point)) + ", мс", 10});
    }
    table.columns.insert(table.columns.begin() + at, columns.begin(), columns.end());
    // Row i is beat i because everyBeatTable adds one row per beat and nothing else. A table with
    // an extra row, such as beatTable can return, would break this pairing.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        std::vector<std::string> cells;
        for (const BeatPoint point : kPlacedPoints) {
            cells.push_back(decimalText(msAfterR(analysis, analysis.beats[i], point), 0));
        }
        std::vector<std::string>& row = table.rows[i].cells;
        row.insert(row.begin() + at, cells.begin(), cells.end());
    }
    return table;
}

std::string beatPointText(const BeatAnalysis& analysis, std::size_t beat, BeatPoint point) {
    // An index past the last beat gives an empty text instead of a read beyond the vector.
    if (beat >= analysis.beats.size()) {
        return {};
    }
    const Beat& found = analysis.beats[beat];
    return "Удар " + std::to_string(beat + 1) + ", " + pointLetter(point) + ": " +
           decimalText(msAfterR(analysis, found, point), 0) + " мс после R; PEP " +
           decimalText(found.pepMs, 0) + " мс, LVET " + decimalText(found.lvetMs, 0) + " мс";
}

// Unlike beatPointText this needs no sampling rate, because pointMsOf already gives the time in
// ms.
std::string averagePointText(const AveragedBeat& average, BeatPoint point) {
    return std::string("Усреднённый удар, ") + pointLetter(point) + ": " +
           decimalText(pointMsOf(average, point), 0) + " мс после R; PEP " +
           decimalText(average.pepMs, 0) + " мс, LVET " + decimalText(average.lvetMs, 0) + " мс";
}

// The count of accepted beats comes first and fills only the name and median columns; the summary
// lines follow, red where the median is implausible.
ValueTable summaryTable(const BeatAnalysis& analysis) {
    ValueTable table;
    table.textHeightMm = kTextHeightMm;
    table.columns = {{"", 36, TextAlign::Left}, {"медиана", 16}, {"ср. удар", 16}};
    table.rows.push_back(
        TableRow{{"Ударов принято", std::to_string(analysis.summary.accepted) + " из " +
                                        std::to_string(analysis.summary.beats)}});
    for (const SummaryLine& line : summaryLines(analysis)) {
        // A missing average leaves its cell empty, while a missing median shows the mark that
        // summaryNotes explains.
        TableRow row{{line.name, medianText(line),
                      line.average ? decimalText(line.average, line.decimals) : ""}};
        if (line.median->implausible)
            row.colour = Colour::Red;
        table.rows.push_back(row);
    }
    return table;
}

// Works in two passes: the first groups the rows by reason, the second writes one text per group.
// The warning about the rate goes before them all.
std::vector<std::string> summaryNotes(const BeatAnalysis& analysis) {
    // Each reason once, with the rows it explains, in the order of the table.
    struct Note {
        bool implausible;
        Reason reason;
        std::vector<std::string> rows;
    };
    std::vector<Note> notes;
    // Files a row under its reason. The same reason makes separate notes for a missing and for an
    // implausible value, as the two are marked and worded differently.
    const auto add = [&notes](bool implausible, const Reason& reason, const std::string& row) {
        auto note = std::find_if(notes.begin(), notes.end(), [&](const Note& known) {
            return known.implausible == implausible && known.reason == reason;
        });
        // The iterator is taken from insert, because the insertion may move the vector's elements
        // and leave older iterators invalid.
        if (note == notes.end())
            note = notes.insert(notes.end(), Note{implausible, reason, {}});
        // Rows whose names differ only in their unit have the same name here, so one already
        // listed is not repeated.
        if (std::find(note->rows.begin(), note->rows.end(), row) == note->rows.end())
            note->rows.push_back(row);
    };
    for (const SummaryLine& line : summaryLines(analysis)) {
        // The row's name without its unit.
        const std::string name(line.name);
        // "PEP, мс" becomes "PEP"; a name without a comma and space is kept whole, as substr then
        // runs to its end.
        const std::string row = name.substr(0, name.find(", "));
        // A value that is missing with no reason given gets no note. This case and the next
        // exclude each other, so a row adds one note at most.
        if (!line.median->value && line.median->reason)
            add(false, *line.median->reason, row);
        if (line.median->value && line.median->implausible)
            add(true, *line.median->implausible, row);
    }
    std::vector<std::string> texts;
    if (const std::optional<RateWarning>& rate = analysis.summary.rateWarning)
        texts.push_back(std::string(kImplausibleMark) + " " + rateWarningNote(*rate));
    for (const Note& note : notes) {
        const std::string rows = joinedText(note.rows, ", ");
        texts.push_back(note.implausible
                            ? std::string(kImplausibleMark) + " " + rows + ": " +
                                  reasonText(note.reason) + ", проверьте калибровку"
                            : std::string(kNoValue) + " " + rows + ": " + reasonText(note.reason));
    }
    return texts;
}

// Corrections of the averaged beat count too, though the summary puts no mark in its own rows for
// them.
std::string correctionNote(const BeatAnalysis& analysis) {
    const bool any = !analysis.average.corrected.empty() ||
                     std::any_of(analysis.beats.begin(), analysis.beats.end(),
                                 [](const Beat& beat) { return !beat.corrected.empty(); });
    return any ? std::string(kCorrectedMark) + " точки исправлены вручную" : std::string();
}

// The gain and Z0 may be unset and are then said to be so, without an origin; ρ and the ЦВД value
// are written with their origin in either case.
std::vector<std::string> calibrationParts(const Calibration& calibration) {
    const Calibration::Origins& from = calibration.origins;
    const auto withOrigin = [](const std::string& text, ValueOrigin origin) {
        return text + " (" + originText(origin) + ")";
    };
    std::vector<std::string> parts;
    parts.push_back(calibration.icgGainOhmPerSPerCount
                        ? withOrigin("Калибровка: dZ/dt " +
                                         calibrationNumber(*calibration.icgGainOhmPerSPerCount) +
                                         " Ом/с на отсчёт",
                                     from.icgGain)
                        : std::string("Калибровка: dZ/dt не задана"));
    parts.push_back(calibration.z0Ohm
                        ? withOrigin("Z0 " + calibrationNumber(*calibration.z0Ohm) + " Ом", from.z0)
                        : std::string("Z0 не задано"));
    parts.push_back(
        withOrigin("ρ " + calibrationNumber(calibration.rhoOhmCm) + " Ом·см", from.rho));
    parts.push_back(
        withOrigin("ЦВД " + calibrationNumber(calibration.cvpMmHg) + " мм рт. ст.", from.cvp));
    return parts;
}

std::string patientText(const Calibration& calibration, const ExamRecord& record) {
    // The three dereferences below rely on this call having filled the distance, height and weight
    // that the calibration leaves unset.
    const Calibration used = withHeaderValues(calibration, record);
    const Calibration::Origins& from = used.origins;
    const std::pair<std::string, ValueOrigin> values[] = {
        {"электроды " + calibrationNumber(*used.electrodeDistanceCm) + " см",
         from.electrodeDistance},
        {"рост " + calibrationNumber(*used.heightCm) + " см", from.height},
        {"вес " + calibrationNumber(*used.weightKg) + " кг", from.weight},
        {"АД " + calibrationNumber(record.SystolicPressure) + "/" +
             calibrationNumber(record.DiastolicPressure) + " мм рт. ст.",
         ValueOrigin::Header}};
    // The values of one origin together, the origin after them: "рост 182 см, вес 90 кг (по
    // таблице)".
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        parts.push_back(values[i].first);
        // A value closes its run when it is the last or the next one has another origin; the test
        // for the last comes first, so the array is not read past its end. Only neighbours are
        // grouped: an origin that returns after a different one is written again.
        if (i + 1 == std::size(values) || values[i + 1].second != values[i].second)
            parts.back() += " (" + originText(values[i].second) + ")";
    }
    return joinedText(parts, ", ");
}

ValueTable everyBeatTable(const BeatAnalysis& analysis) {
    ValueTable table;
    table.textHeightMm = kTextHeightMm;
    // The order matches the cells of beatRow. The title of (dZ/dt)max follows the same test for a
    // gain as the number under it, so the unit and the value agree.
    table.columns = {
        {"№", 5},
        {std::string(pointLetter(BeatPoint::R)) + ", с", 10},
        {"RR, мс", 11},
        {"ЧСС", 9},
        {"PEP, мс", 12},
        {"LVET, мс", 13},
        {analysis.calibration.icgGainOhmPerSPerCount ? "(dZ/dt)max, Ом/с" : "(dZ/dt)max", 24},
        {"Сомн.", 9},
        {"Почему отклонён", 30, TextAlign::Left}};
    for (std::size_t i = 0; i < analysis.beats.size(); ++i) {
        table.rows.push_back(beatRow(analysis, i));
    }
    return table;
}

// Tries the text heights from the largest down and stops at the first that lets all beats fit; if
// none does, the smallest stays and the rows are cut.
ValueTable beatTable(const BeatAnalysis& analysis, const ReviewPage& page,
                     std::int32_t heightDots) {
    ValueTable table = everyBeatTable(analysis);
    const std::size_t beats = analysis.beats.size();
    // Rows below the titles' row.
    std::size_t maxRows = 0;
    // Repeated subtraction of 0.1 need not land exactly on 1.8, and the small tolerance keeps the
    // last size from being skipped for that.
    for (double height = kTextHeightMm; height >= kSmallestTextHeightMm - 1e-9;
         height -= kTextStepMm) {
        // Set before the measuring below, since tableRowHeight is given the table itself.
        table.textHeightMm = height;
        // With 1000 dots and rows of 40 there is room for 25 rows, 24 of them under the titles.
        // The inner max prevents a division by zero, the outer one a negative count before the
        // cast to an unsigned type.
        maxRows = static_cast<std::size_t>(
            std::max(0, heightDots / std::max(1, tableRowHeight(page, table)) - 1));
        if (maxRows >= beats) {
            break;
        }
    }
    // When beats are left out, one row is kept for the line that says so: 30 beats in 24 rows show
    // 23, and the last row reads "ещё 7 уд.". The test for 0 keeps the unsigned subtraction from
    // wrapping round.
    const std::size_t shown = beats <= maxRows ? beats : (maxRows == 0 ? 0 : maxRows - 1);
    table.rows.resize(shown);
    if (shown < beats) {
        // The text goes into the column of reasons, the widest one.
        table.rows.push_back(TableRow{
            {"", "…", "", "", "", "", "", "", "ещё " + std::to_string(beats - shown) + " уд."}});
    }
    // An analysis without beats gets one row that says so, instead of titles over nothing.
    if (beats == 0) {
        table.rows.push_back(TableRow{{"", "", "", "", "", "", "", "", "ударов не найдено"}});
    }
    return table;
}

}  // namespace examview
