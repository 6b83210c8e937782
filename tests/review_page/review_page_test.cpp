/*
 * Draws whole review pages from hand-made analyses and checks the recorded calls: point marks,
 * shading, tables, notes, and whether everything stays on the paper. Most tests start from
 * fourBeats(), pass it through drawn(), and filter the calls by kind, colour or text. The order of
 * the calls matters throughout, since marks and shades are told apart by their place in it: legend
 * first, then the record, then the averaged beat or the table. The analyses are filled in directly
 * and never computed, so a failure here points to the drawing or to its texts. A change to the
 * example's numbers must be carried into the expected tables.
 */
#include "review_page/review_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "beats/beat_reasons.h"
#include "record_builder.h"
#include "recording_canvas.h"
#include "review_page/average_figure.h"
#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::RecordingCanvas;
using Kind = CanvasRecording::Kind;

const ReviewPage kPage = a4Landscape(300);

// Four beats at 1000 Hz, R at 501, 1301, 2101 and 2901; the third rejected.
struct Example {
    // Holds the samples; drawn() builds the record from it, so a test can still change them before
    // drawing.
    RecordBuilder builder;
    // Set by hand and not derived from the samples, so the two must be kept in agreement.
    BeatAnalysis analysis;
};

// The numbers differ slightly from beat to beat, so that a value printed in the wrong row shows
// up.
Example fourBeats() {
    Example example;
    example.analysis.rateHz = 1000;
    const int rs[] = {501, 1301, 2101, 2901};
    for (int i = 0; i < 4; ++i) {
        const int r = rs[i];
        // The R peak on channel 1, then the highest and lowest points of channel 2 at the places
        // given to C and X below.
        example.builder.sample(1, r, 1000).sample(2, r + 120, 700).sample(2, r + 380, -300);
        Beat beat;
        beat.q = r - 30;
        beat.r = r;
        // B moves one sample later with each beat. This gives the four beats different intervals
        // and makes the marks of B need their own check.
        beat.b = r + 60 + i;
        beat.bTangent = r + 58;
        beat.c = r + 120;
        beat.x = r + 380;
        // The first beat has no R before it and so neither RR nor rate. For the others 800 samples
        // are 800 ms, and 60000 / 800 = 75 beats a minute.
        if (i > 0) {
            beat.rrMs = 800;
            beat.hrBpm = 75;
        }
        // One sample is one millisecond, so these match the points above: R to B is 60 + i, and B
        // to X is 380 - (60 + i) = 320 - i.
        beat.pepMs = 60 + i;
        beat.lvetMs = 320 - i;
        beat.dzdtMax = 700;
        // The second beat is left without a doubt value, which the table must show as missing,
        // unlike the first beat's true 0.
        if (i != 1) {
            beat.doubt = 0.1 * i;
        }
        beat.accepted = i != 2;
        // The 0.2 appears in the reason's text as 20 %.
        if (i == 2) {
            beat.reasons = {{ReasonCode::kEctopicRr, 0.2}};
        }
        example.analysis.beats.push_back(beat);
    }
    AveragedBeat& average = example.analysis.average;
    // The rejected third beat takes no part in the average.
    average.beatsUsed = 3;
    average.qMs = -30;
    average.bMs = 61;
    average.cMs = 120;
    average.xMs = 380;
    average.pepMs = 61;
    average.lvetMs = 319;
    average.dzdtMax = 690;
    // Times are counted from R, so index k of the curves is k - 100 ms.
    average.firstSampleMs = -100;
    average.sampleMs = 1;
    for (int i = 0; i < 700; ++i) {
        // Index 100 is R at 0 ms, 220 is C at 120 ms and 480 is X at 380 ms, in step with the
        // point times above.
        average.ecg.push_back(i == 100 ? 1000 : 0);
        average.icg.push_back(i == 220 ? 690 : (i == 480 ? -300 : 0));
    }
    BeatSummary& summary = example.analysis.summary;
    summary.beats = 4;
    summary.accepted = 3;
    // The medians over the accepted beats only: PEP 60, 61, 63 gives 61, and LVET 320, 319, 317
    // gives 319.
    summary.hrBpm.value = 75;
    summary.pepMs.value = 61;
    summary.lvetMs.value = 319;
    summary.dzdtMax.value = 700;
    summary.bsaM2.value = 1.9147;
    summary.mapMmHg.value = 93.333;
    // These five share one reason, so the page has to join them in a single note. Values left
    // without a reason, such as PEP/LVET, are simply empty.
    for (SummaryValue* uncalibrated : {&summary.svKubicekMl, &summary.svSramekMl, &summary.coLMin,
                                       &summary.ciLMinM2, &summary.svrDynSCm5}) {
        uncalibrated->reason = Reason{ReasonCode::kNeedsIcgGainAndZ0};
    }
    return example;
}

RecordingCanvas drawn(const Example& example) {
    RecordingCanvas canvas;
    const ExamRecord record = example.builder.record();
    drawReviewPage(canvas, kPage, ReviewSubject{record, "exam.dat", example.analysis});
    return canvas;
}

// Keeps the order of drawing, on which the tests that index the result depend.
std::vector<CanvasRecording::Call> callsOf(const RecordingCanvas& canvas, Kind kind) {
    std::vector<CanvasRecording::Call> result;
    for (const CanvasRecording::Call& call : canvas.recordedCalls()) {
        if (call.kind == kind) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<std::string> texts(const RecordingCanvas& canvas) {
    std::vector<std::string> result;
    for (const CanvasRecording::Call& call : callsOf(canvas, Kind::TextOut)) {
        result.push_back(call.text);
    }
    return result;
}

// Compares whole texts, so a line that the page breaks must be looked up by the part that stands
// on one line.
bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The centre x of the fills of one colour that are point marks (square), in the order drawn.
std::vector<double> markCentres(const RecordingCanvas& canvas, Colour colour) {
    std::vector<double> result;
    for (const CanvasRecording::Call& fill : callsOf(canvas, Kind::FillRect)) {
        // A square shape tells a point mark from another fill of the same colour. The right edge
        // is exclusive, hence the - 1 in the centre.
        if (fill.colour == colour && fill.right - fill.x == fill.bottom - fill.y) {
            result.push_back((fill.x + fill.right - 1) / 2.0);
        }
    }
    return result;
}

TEST(ReviewPageTest, EveryPointOfEveryBeatIsMarkedWhereItsSampleIs) {
    const RecordingCanvas canvas = drawn(fourBeats());
    // The record's x of a sample from the labels of 0 s and 7 s of its time axis.
    double zeroX = 0;
    // Zero stands for "not found yet" in both variables.
    double sevenX = 0;
    for (const CanvasRecording::Call& call : callsOf(canvas, Kind::TextOut)) {
        // The first matching label is kept, so a later "0" elsewhere on the page cannot replace
        // the time axis's own.
        zeroX = call.text == "0" && zeroX == 0 ? call.x : zeroX;
        sevenX = call.text == "7" && sevenX == 0 ? call.x : sevenX;
    }
    ASSERT_GT(sevenX, zeroX);
    // Sample 1 lies at 0 s and 7000 samples span 7 s; sample 501, for example, is 500 / 7000 of
    // the way between the two labels.
    const auto xOf = [&](int sample) { return zeroX + (sample - 1) / 7000.0 * (sevenX - zeroX); };
    const struct {
        Colour colour;
        int after;  // samples after R
    } points[] = {
        {Colour::Blue, -30}, {Colour::Black, 0}, {Colour::Purple, 120}, {Colour::Orange, 380}};
    const int rs[] = {501, 1301, 2101, 2901};
    for (const auto& point : points) {
        const std::vector<double> centres = markCentres(canvas, point.colour);
        // The legend's, the record's four, then the averaged beat's own.
        ASSERT_EQ(centres.size(), 6u);
        // The index is shifted by one to step over the legend's mark.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(centres[i + 1], xOf(rs[i] + point.after), 1.0) << i;
        }
    }
    // B is checked apart from the others because its distance from R changes: 60, 61, 62 and 63
    // samples.
    const std::vector<double> bs = markCentres(canvas, Colour::Green);
    ASSERT_EQ(bs.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bs[i + 1], xOf(rs[i] + 60 + i), 1.0) << i;
    }
}

TEST(ReviewPageTest, TheRejectedBeatIsShadedAndNamedWithItsReason) {
    const RecordingCanvas canvas = drawn(fourBeats());
    std::vector<CanvasRecording::Call> shades;
    for (const CanvasRecording::Call& fill : callsOf(canvas, Kind::FillRect)) {
        if (fill.colour == Colour::PaleRed) {
            shades.push_back(fill);
        }
    }
    // The legend's sample, the stretch of the record from R 2101 to 2900, the table's row.
    ASSERT_EQ(shades.size(), 3u);
    // Index 0 is the legend's mark, so 3 is the R of the third beat and 4 that of the fourth.
    const double rX = markCentres(canvas, Colour::Black)[3];
    const double nextRX = markCentres(canvas, Colour::Black)[4];
    EXPECT_NEAR(shades[1].x, rX, 1);
    EXPECT_NEAR(shades[1].right, nextRX, 2);
    const CanvasRecording::Call& row = shades[2];
    std::vector<std::string> rowTexts;
    for (const CanvasRecording::Call& text : callsOf(canvas, Kind::TextOut)) {
        // The row's shade serves as a frame: texts whose anchor lies inside it are the row's
        // cells. The right edge counts too, for a text anchored exactly there.
        if (text.y > row.y && text.y < row.bottom && text.x > row.x && text.x <= row.right) {
            rowTexts.push_back(text.text);
        }
    }
    // One text for each of the nine columns; the comparisons below need that many, so the test
    // stops here otherwise.
    ASSERT_EQ(rowTexts.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(rowTexts.begin(), rowTexts.begin() + 8),
              (std::vector<std::string>{"3", "2,100", "800", "75,0", "62", "318", "700", "0,20"}));
    // The reason stands in the last column, worded from the code and its 0.2.
    EXPECT_EQ(rowTexts[8], "скачок RR более 20 %") << rowTexts[8];
}

// The table whose title row holds `title` in column `column`: its title row, then each row of
// texts drawn one after another at one height below the row before, each text at the x of its
// column's title, up to the first text that is not.
std::vector<std::vector<std::string>> drawnTable(const RecordingCanvas& canvas,
                                                 const std::string& title, std::size_t column) {
    // Texts alone are kept, so the fills and style changes between cells do not interrupt a table.
    const std::vector<CanvasRecording::Call> calls = callsOf(canvas, Kind::TextOut);
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [&](const auto& call) { return call.text == title; });
    if (found - calls.begin() < static_cast<std::ptrdiff_t>(column)) {
        return {};
    }
    std::vector<std::int32_t> columnXs;
    std::vector<std::vector<std::string>> rows(1);
    // Steps back from the known title to the first of its row. The table of medians needs this, as
    // its first title is an empty text that could not be searched for.
    auto call = found - static_cast<std::ptrdiff_t>(column);
    // The title row is the run of texts at one height; their x positions become the columns that
    // later cells are held to.
    for (; call != calls.end() && call->y == found->y; ++call) {
        columnXs.push_back(call->x);
        rows[0].push_back(call->text);
    }
    std::int32_t rowY = found->y;
    for (; call != calls.end(); ++call) {
        // A greater y opens a new row. A smaller y, or one more text at the height of a row
        // already full, belongs to something else and ends the table.
        if (call->y > rowY) {
            rows.emplace_back();
            rowY = call->y;
        } else if (call->y != rowY || rows.back().size() == columnXs.size()) {
            break;
        }
        // A row may stop short of the last column, as the count of accepted beats does, but each
        // cell must stand under its title, with none skipped.
        if (call->x != columnXs[rows.back().size()]) {
            break;
        }
        rows.back().push_back(call->text);
    }
    // A text below the table opens a row before its x is found not to match; that empty row is
    // taken off again.
    if (rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

TEST(ReviewPageTest, TheTablesHoldEachValueInItsRowAndColumn) {
    const RecordingCanvas canvas = drawn(fourBeats());
    // The mark printed for a missing value. It differs from an empty cell, which the tables use
    // where a column does not apply or there is nothing to add.
    const std::string no = kNoValue;
    // The first beat has no RR and no heart rate; the third is set aside.
    EXPECT_EQ(drawnTable(canvas, "№", 0),
              (std::vector<std::vector<std::string>>{
                  {"№", "R, с", "RR, мс", "ЧСС", "PEP, мс", "LVET, мс", "(dZ/dt)max", "Сомн.",
                   "Почему отклонён"},
                  {"1", "0,500", no, no, "60", "320", "700", "0,00", ""},
                  {"2", "1,300", "800", "75,0", "61", "319", "700", no, ""},
                  {"3", "2,100", "800", "75,0", "62", "318", "700", "0,20", "скачок RR более 20 %"},
                  {"4", "2,900", "800", "75,0", "63", "317", "700", "0,30", ""}}));
    // The medians of the summary, and beside them the averaged beat's values; the example leaves
    // PEP/LVET, the Heather index and TFC empty.
    EXPECT_EQ(drawnTable(canvas, "медиана", 1),
              (std::vector<std::vector<std::string>>{{"", "медиана", "ср. удар"},
                                                     {"Ударов принято", "3 из 4"},
                                                     {"ЧСС, уд/мин", "75,0", ""},
                                                     {"PEP, мс", "61", "61"},
                                                     {"LVET, мс", "319", "319"},
                                                     {"(dZ/dt)max, отсч.", "700", "690"},
                                                     {"PEP/LVET", no, ""},
                                                     {"Индекс Хизер, Ом/с²", no, ""},
                                                     {"TFC (1000/Z0), 1/кОм", no, ""},
                                                     {"УО по Кубичеку, мл", no, ""},
                                                     {"УО по Шрамеку, мл", no, ""},
                                                     {"СВ, л/мин", no, ""},
                                                     {"ППТ, м²", "1,91", ""},
                                                     {"СИ, л/мин/м²", no, ""},
                                                     {"АД среднее, мм рт. ст.", "93,3", ""},
                                                     {"ОПСС, дин·с/см⁵", no, ""}}));
    // The long note is looked up by its first line only, since the page breaks it after a comma;
    // summaryNotes below gives it unbroken.
    const std::vector<std::string> all = texts(canvas);
    for (const char* text :
         {"Усреднённый удар: 3 из 3 принятых уд.", "— УО по Кубичеку, УО по Шрамеку, СВ, СИ,",
          "PEP 61 мс    LVET 319 мс    (dZ/dt)max 690 отсч.", "ЭКГ", "dZ/dt", "ΔZ"}) {
        EXPECT_TRUE(has(all, text)) << text;
    }
    // Each reason once, with the rows it explains; the page breaks it after a comma.
    EXPECT_EQ(
        summaryNotes(fourBeats().analysis),
        std::vector<std::string>{
            "— УО по Кубичеку, УО по Шрамеку, СВ, СИ, ОПСС: не заданы калибровка dZ/dt и Z0"});
}

// Every text and fill lies on the page, each text as wide as the recording measures it.
void expectOnThePage(const RecordingCanvas& canvas) {
    // The style is a state of the canvas: each style call holds for the texts after it, so the
    // calls have to be replayed in order.
    TextStyle style;
    // A second recording, used just to measure each text in the style it was drawn with.
    CanvasRecording measure;
    for (const CanvasRecording::Call& call : canvas.recordedCalls()) {
        if (call.kind == Kind::TextStyle) {
            style = call.style;
            measure.setTextStyle(style);
        } else if (call.kind == Kind::TextOut) {
            const std::int32_t width = measure.textWidth(call.text);
            // The meaning of x depends on the alignment. A text 100 dots wide at x = 500 starts at
            // 400 if aligned right, at 450 if centred and at 500 otherwise.
            const std::int32_t left =
                call.x - (style.align == TextAlign::Right
                              ? width
                              : (style.align == TextAlign::Centre ? width / 2 : 0));
            EXPECT_GE(left, 0) << call.text;
            EXPECT_LE(left + width, kPage.widthDots) << call.text;
            EXPECT_GE(call.y, 0) << call.text;
            EXPECT_LE(call.y + style.heightDots, kPage.heightDots) << call.text;
        } else if (call.kind == Kind::FillRect) {
            EXPECT_TRUE(call.x >= 0 && call.y >= 0 && call.right <= kPage.widthDots &&
                        call.bottom <= kPage.heightDots)
                << call.x << " " << call.y << " " << call.right << " " << call.bottom;
        }
    }
}

TEST(ReviewPageTest, TheTableOfBeatsShrinksItsTextThenCountsWhatIsLeftOut) {
    // 250 Hz: 28 s of record, a beat every `step` samples. 24 beats fit in smaller text; 64 do
    // not, and the last row counts those left out.
    for (const int step : {290, 110}) {
        Example example;
        example.analysis.rateHz = 250;
        // From 50 to 7000, steps of 290 give 24 beats and steps of 110 give 64.
        for (int r = 50; r <= 7000; r += step) {
            Beat beat;
            beat.r = r;
            beat.accepted = true;
            example.analysis.beats.push_back(beat);
        }
        const int beats = static_cast<int>(example.analysis.beats.size());
        const RecordingCanvas canvas = drawn(example);
        const std::vector<std::string> all = texts(canvas);
        int left = 0;
        for (const std::string& text : all) {
            if (text.rfind("ещё ", 0) == 0) {
                // The length to skip is counted in bytes, as these letters take more than one byte
                // each in UTF-8; stoi then reads the number and stops at the text after it.
                left = std::stoi(text.substr(std::string("ещё ").size()));
            }
        }
        // The rows shown are beats 1 to beats - left, the next is not there.
        const auto rSeconds = [&](int beat) {
            // The R time as the table prints it, for beats counted from 1. Beat 1 has its R at
            // sample 50, so 49 / 250 = 0.196 s.
            return decimalText((49 + (beat - 1) * step) / 250.0, 3);
        };
        // The last beat shown and the first one left out together fix where the table stops, so
        // the printed count must agree with the rows really drawn.
        EXPECT_TRUE(has(all, rSeconds(beats - left))) << step;
        EXPECT_FALSE(has(all, rSeconds(beats - left + 1))) << step;
        if (step == 290) {
            EXPECT_EQ(beats, 24);
            EXPECT_EQ(left, 0);
        } else {
            EXPECT_EQ(beats, 64);
            // A range and not an exact number, so small changes of layout do not break the test,
            // while showing almost no beats or nearly all of them still does.
            EXPECT_GT(left, 20);
            EXPECT_LT(left, 45);
        }
        expectOnThePage(canvas);
    }
}

TEST(ReviewPageTest, NamesOfClosePointsOfTheAveragedBeatStayApart) {
    AverageFigure figure;
    figure.firstMs = -100;
    figure.sampleMs = 1;
    // 900 samples of 1 ms from -100 ms on. In a box 1000 dots wide, the 4 ms between R and B are
    // less than 5 dots, too little for two names side by side.
    figure.dzdt.assign(900, 0);
    figure.points = {{"R", 0, Colour::Black, false},
                     {"B", 4, Colour::Green, false},
                     {"C", 150, Colour::Purple, false}};
    RecordingCanvas canvas;
    drawAverageFigure(canvas, kPage, Box{100, 1400, 1100, 2400}, figure);
    std::map<std::string, CanvasRecording::Call> names;
    for (const CanvasRecording::Call& call : callsOf(canvas, Kind::TextOut)) {
        // A text drawn more than once keeps its last call.
        names[call.text] = call;
    }
    // Each count in a map is 0 or 1, so a sum of 3 means that all three names were drawn. It also
    // keeps the lookups below from quietly adding empty entries.
    ASSERT_EQ(names.count("R") + names.count("B") + names.count("C"), 3u);
    // R and C over the plot; B, 4 ms after R, inside it beside its line.
    EXPECT_EQ(names["R"].y, names["C"].y);
    // y grows downwards, so B's name has to be clearly lower than R's, not just a dot or two.
    EXPECT_GT(names["B"].y, names["R"].y + kPage.dots(3));
    EXPECT_GT(names["B"].x, names["R"].x);
}

TEST(ReviewPageTest, ARecordWithoutBeats) {
    Example example;
    // At so low a rate the 7000 samples last 7 million seconds, which puts very long times on the
    // axis; the check of the page's edges below covers them.
    example.analysis.rateHz = 0.001;
    // Constant channels, so the curves have no height of their own to scale by.
    example.builder.fill(1, 20).fill(2, -5);
    const RecordingCanvas canvas = drawn(example);
    const std::vector<std::string> all = texts(canvas);
    for (const char* text : {"ударов не найдено", "нет принятых ударов", "0 из 0"}) {
        EXPECT_TRUE(has(all, text)) << text;
    }
    // Only the legend's swatch and its five point marks (Q, R, B, C, X) are filled.
    EXPECT_EQ(callsOf(canvas, Kind::FillRect).size(), 6u);
    // Both extremes are held to the page: one with nothing to show, and the ordinary page with its
    // tables, notes and marks.
    expectOnThePage(canvas);
    expectOnThePage(drawn(fourBeats()));
}

TEST(ReviewPageTest, ACorrectedBeatAndAveragePointAreMarkedAndTheNoteSaysWhy) {
    // The uncorrected page comes first, to show that neither the star nor its note appears without
    // a correction.
    const std::vector<std::string> plain = texts(drawn(fourBeats()));
    EXPECT_FALSE(has(plain, "2*"));
    EXPECT_FALSE(has(plain, "* точки исправлены вручную"));

    Example example = fourBeats();
    // A correction of one point puts the star on the beat's number in the table.
    example.analysis.beats[1].corrected = {"b"};
    // In the averaged beat the star goes to the name of the point itself.
    example.analysis.average.corrected = {"x"};
    const std::vector<std::string> all = texts(drawn(example));
    for (const char* text : {"1", "2*", "3", "4", "B", "X*", "* точки исправлены вручную"}) {
        EXPECT_TRUE(has(all, text)) << text;
    }
    // The star must not spread: beat 1 stays plain, and the B corrected in beat 2 leaves the
    // averaged beat's B unmarked.
    EXPECT_FALSE(has(all, "1*"));
    EXPECT_FALSE(has(all, "B*"));
}

}  // namespace
}  // namespace examview
