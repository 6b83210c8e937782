#include "reactivity_page/reactivity_page.h"

#include "reactivity_page/beat_series_figure.h"
#include "reactivity_page/overlay_figure.h"
#include "reactivity_page/reactivity_table.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// The layout of the page, in millimetres.
constexpr double kMarginMm = 8;
constexpr double kTitleHeightMm = 4;
constexpr double kSubtitleHeightMm = 2.8;
constexpr double kUpperTopMm = 19;
constexpr double kUpperBottomMm = 118;
constexpr double kOverlayRightMm = 110;
constexpr double kTableLeftMm = 116;
constexpr double kSeriesGapMm = 3;
constexpr double kNoteHeightMm = 2.1;
constexpr std::size_t kTitleTextChars = 60;

}  // namespace

void drawReactivityPage(PageCanvas& canvas, const ReviewPage& page, const ReactivityResult& result,
                        std::size_t index) {
    const PersonReactivity& person = result.persons.at(index);
    const std::int32_t left = page.dots(kMarginMm);
    const std::int32_t right = page.widthDots - page.dots(kMarginMm);
    writeText(canvas, left, page.dots(kMarginMm),
              "Реактивность: " + clippedText(person.person, kTitleTextChars) +
                  "; сравнение с фоном «" + clippedText(result.baseline, kTitleTextChars) + "»",
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    std::string subtitle;
    for (const ConditionPool& pool : person.conditions) {
        subtitle += (subtitle.empty() ? "" : ";  ") + clippedText(pool.condition, 24) + ": " +
                    std::to_string(pool.files.size()) + " зап., " + std::to_string(pool.beatsUsed) +
                    " уд. принято, " + std::to_string(pool.beatsSetAside) + " отклонено, " +
                    compactDecimalText(pool.rateHz, 3) + " Гц";
    }
    writeText(canvas, left, page.dots(kMarginMm + kTitleHeightMm * 1.35), subtitle,
              TextStyle{page.dots(kSubtitleHeightMm), false, TextAlign::Left}, Colour::Grey);

    drawOverlayFigure(
        canvas, page,
        Box{left, page.dots(kUpperTopMm), page.dots(kOverlayRightMm), page.dots(kUpperBottomMm)},
        person);
    const Box tableBox{page.dots(kTableLeftMm), page.dots(kUpperTopMm), right,
                       page.dots(kUpperBottomMm)};
    writeText(canvas, tableBox.left, tableBox.top, "Значения и изменения относительно фона",
              TextStyle{page.dots(3), true, TextAlign::Left}, Colour::Black);
    const ValueTable table = reactivityTable(person);
    const Box rowsBox{tableBox.left, tableBox.top + page.dots(5), tableBox.right,
                      tableBox.bottom - page.dots(kNoteHeightMm * 3)};
    drawTable(canvas, page, rowsBox, table);
    const TextStyle note{page.dots(kNoteHeightMm), false, TextAlign::Left};
    writeText(canvas, tableBox.left, tableBox.bottom - page.dots(kNoteHeightMm * 2.6),
              "M ± SD по принятым ударам; Δ — разность средних (условие минус фон), PEP/LVET — "
              "отношение средних;",
              note, Colour::Grey);
    writeText(canvas, tableBox.left, tableBox.bottom - page.dots(kNoteHeightMm * 1.3),
              "95 % ДИ — интервал Уэлча по средним записей (нужны 2 записи в каждом условии).",
              note, Colour::Grey);

    const std::int32_t seriesTop = page.dots(kUpperBottomMm + 4);
    const std::int32_t bottom = page.heightDots - page.dots(kMarginMm);
    const std::int32_t middle = (seriesTop + bottom) / 2;
    drawBeatSeries(canvas, page, Box{left, seriesTop, right, middle - page.dots(kSeriesGapMm)},
                   result, person, "pep_ms", "PEP по ударам, мс (записи в порядке листа)");
    drawBeatSeries(canvas, page, Box{left, middle + page.dots(kSeriesGapMm), right, bottom}, result,
                   person, "hr_bpm", "ЧСС по ударам, уд/мин");
}

}  // namespace examview
