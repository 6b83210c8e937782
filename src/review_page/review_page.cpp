/*
 * Composes a review on one sheet: title and legend at the top, the record below them, and the
 * averaged beat, the summary and the beats side by side underneath. Positions are constants in
 * millimetres, turned into dots through the page, so the arrangement does not depend on the
 * resolution. The text style is state held by the canvas, and measuring a text depends on it, so
 * it is set before each run of measurements. Most blocks have fixed places, while the notes of the
 * summary flow down from the end of its table.
 */
#include "review_page/review_page.h"

#include <algorithm>

#include "exam/header_texts.h"
#include "review_page/beat_figures.h"
#include "review_page/beat_tables.h"
#include "review_page/page_drawing.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// The layout of the page, in millimetres.
constexpr double kMarginMm = 8;
constexpr double kTitleHeightMm = 4;
constexpr double kSubtitleHeightMm = 2.8;
constexpr double kLegendHeightMm = 2.8;
constexpr double kRecordTopMm = 19;
constexpr double kRecordBottomMm = 114;
// The lower blocks begin 5 mm below the record. Across the sheet, the average ends at 90 mm, the
// summary takes 97 to 166 mm, and the beats run from there to the right margin.
constexpr double kLowerTopMm = 119;
constexpr double kAverageRightMm = 90;
constexpr double kSummaryLeftMm = 97;
constexpr double kBeatsLeftMm = 166;
constexpr double kHeadingHeightMm = 3;
constexpr double kTableTopMm = 124.5;
constexpr double kNoteHeightMm = 2.1;
// How much of a header text or a file name the title shows.
constexpr std::size_t kTitleTextChars = 40;
constexpr std::size_t kFileNameChars = 90;

void drawTitle(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject) {
    const HeaderTexts texts = headerTexts(subject.record);
    const double rateHz = subject.analysis.rateHz;
    const std::int32_t left = page.dots(kMarginMm);
    // The name, the registration number and the date, each left out when empty.
    std::string title = "Обзор записи";
    // The first part joined on follows a colon; joining it switches the separator to a comma for
    // the parts after it.
    const char* separator = ": ";
    for (const std::string& part : {clippedText(texts[2], kTitleTextChars), "рег. № " + texts[0],
                                    clippedText(texts[1], kTitleTextChars)}) {
        if (!part.empty()) {
            title += separator + part;
            separator = ", ";
        }
    }
    writeText(canvas, left, page.dots(kMarginMm), title,
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    // The file name is cut at its front, so its end stays readable. The duration is the sample
    // count over the rate, which must not be zero: 250 Hz gives 28 s, with trailing zeros dropped.
    writeText(canvas, left, page.dots(kMarginMm + kTitleHeightMm * 1.35),
              clippedTextEnd(subject.fileName, kFileNameChars) + "    " +
                  compactDecimalText(rateHz, 3) + " Гц, " + std::to_string(kSamplesPerChannel) +
                  " отсчётов = " + compactDecimalText(kSamplesPerChannel / rateHz, 6) + " с    " +
                  patientText(subject.analysis.calibration, subject.record),
              TextStyle{page.dots(kSubtitleHeightMm), false, TextAlign::Left}, Colour::Grey);
}

// The points' colours and the shade of a rejected beat, ending at the right margin.
void drawLegend(PageCanvas& canvas, const ReviewPage& page) {
    const std::int32_t height = page.dots(kLegendHeightMm);
    const std::int32_t top = page.dots(kMarginMm + 0.6);
    const std::int32_t middle = top + height * 6 / 10;
    const std::int32_t slot = page.dots(7);
    const std::int32_t swatch = page.dots(4);
    const std::string shadeText = "отклонённый удар";
    // Must precede textWidth below, which takes no style of its own.
    canvas.setTextStyle(TextStyle{height, false, TextAlign::Left});
    // Works back from the right margin: five slots of 7 mm, the swatch, a gap of 1.5 mm and the
    // measured text. The loop advances one slot for each entry of kBeatPoints, so the 5 has to
    // agree with their number for the text to end at the margin.
    std::int32_t x = page.widthDots - page.dots(kMarginMm) - 5 * slot - swatch - page.dots(1.5) -
                     canvas.textWidth(shadeText);
    for (const BeatPoint point : kBeatPoints) {
        const Colour colour = pointColour(point);
        drawPointMark(canvas, x + page.dots(0.6), middle, page.dots(0.6), colour);
        writeText(canvas, x + page.dots(2), top, pointLetter(point),
                  TextStyle{height, true, TextAlign::Left}, colour);
        x += slot;
    }
    // After the loop x stands at the slot following the last letter, where the swatch begins.
    canvas.fillRect(x, top, x + swatch, top + height * 12 / 10, Colour::PaleRed);
    writeText(canvas, x + swatch + page.dots(1.5), top, shadeText,
              TextStyle{height, false, TextAlign::Left}, Colour::Red);
}

void drawHeading(PageCanvas& canvas, const ReviewPage& page, std::int32_t left,
                 const std::string& text) {
    writeText(canvas, left, page.dots(kLowerTopMm), text,
              TextStyle{page.dots(kHeadingHeightMm), true, TextAlign::Left}, Colour::Black);
}

void drawSummary(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject) {
    const BeatAnalysis& analysis = subject.analysis;
    const std::int32_t left = page.dots(kSummaryLeftMm);
    drawHeading(canvas, page, left, "Значения записи");
    const ValueTable table = summaryTable(analysis);
    const Box box{left, page.dots(kTableTopMm), page.dots(kBeatsLeftMm),
                  page.heightDots - page.dots(kMarginMm)};
    drawTable(canvas, page, box, table);
    // The notes start 1.5 mm below the table, whose height is counted as one row more than
    // table.rows holds. From here top is the running position of the next line.
    std::int32_t top =
        box.top + tableRowHeight(page, table) * static_cast<std::int32_t>(table.rows.size() + 1) +
        page.dots(1.5);
    const TextStyle note{page.dots(kNoteHeightMm), false, TextAlign::Left};
    // The calibration, then each note, in as many lines as it needs, broken after its commas.
    canvas.setTextStyle(note);
    // 166 - 97 - 2 = 67 mm, which keeps the notes clear of the beats column.
    const std::int32_t width = page.dots(kBeatsLeftMm - kSummaryLeftMm - 2);
    // Fills each line greedily: a part that would make it too wide starts the next line, and the
    // comma stays at the end of the finished one. Since top is captured by reference, each call
    // continues below the previous one. An empty list still uses up one line.
    const auto writeParts = [&](const std::vector<std::string>& parts, Colour colour) {
        std::string line;
        for (const std::string& part : parts) {
            const std::string longer = line.empty() ? part : line + ", " + part;
            if (!line.empty() && canvas.textWidth(longer) > width) {
                writeText(canvas, left, top, line + ",", note, colour);
                top += page.dots(kNoteHeightMm * 1.3);
                line = part;
            } else {
                line = longer;
            }
        }
        writeText(canvas, left, top, clippedToWidth(canvas, line, width), note, colour);
        top += page.dots(kNoteHeightMm * 1.3);
    };
    writeParts(calibrationParts(analysis.calibration), Colour::Black);
    for (const std::string& text : summaryNotes(analysis)) {
        std::vector<std::string> parts;
        // Splits at each comma and space, which writeParts puts back when it joins the parts. For
        // "a, b" the first pass takes "a" and moves from to 3; the second finds no comma, takes
        // the rest and sets from to npos, which ends the loop. A text without commas gives one
        // part.
        for (std::size_t from = 0, comma = 0; from != std::string::npos;
             from = comma == std::string::npos ? comma : comma + 2) {
            comma = text.find(", ", from);
            parts.push_back(text.substr(from, comma - from));
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the note begins with the dash for a missing value.
        writeParts(parts, text.rfind(kNoValue, 0) == 0 ? Colour::Grey : Colour::Red);
    }
    if (const std::string corrected = correctionNote(analysis); !corrected.empty()) {
        writeText(canvas, left, top, corrected, note, Colour::Grey);
    }
}

void drawBeats(PageCanvas& canvas, const ReviewPage& page, const BeatAnalysis& analysis) {
    const std::int32_t left = page.dots(kBeatsLeftMm);
    drawHeading(canvas, page, left, "Удары");
    const Box box{left, page.dots(kTableTopMm), page.widthDots - page.dots(kMarginMm),
                  page.heightDots - page.dots(kMarginMm)};
    // The table is built for the height of the same box it is drawn in, so a change to the box
    // reaches both calls.
    drawTable(canvas, page, box, beatTable(analysis, page, box.height()));
}

}  // namespace

void drawReviewPage(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject) {
    canvas.setBrushStyle(BrushStyle::Clear);
    drawTitle(canvas, page, subject);
    drawLegend(canvas, page);
    const std::int32_t margin = page.dots(kMarginMm);
    // No view is passed, so the default one shows samples 1 to 7000 of the three channels.
    drawRecordFigure(
        canvas, page,
        Box{margin, page.dots(kRecordTopMm), page.widthDots - margin, page.dots(kRecordBottomMm)},
        subject.record, subject.analysis.rateHz, recordFigureOf(subject.analysis));
    // The bottom edge follows the height of the page, unlike that of the record: on A4 this box
    // runs from 119 to 202 mm.
    drawAverageFigure(
        canvas, page,
        Box{margin, page.dots(kLowerTopMm), page.dots(kAverageRightMm), page.heightDots - margin},
        averageFigureOf(subject.analysis.average, subject.analysis.summary.accepted));
    drawSummary(canvas, page, subject);
    drawBeats(canvas, page, subject.analysis);
}

}  // namespace examview
