#include "review/review_page.h"

#include "exam/header_texts.h"
#include "review/record_figure.h"
#include "review/review_text.h"

namespace examview {

namespace {

constexpr double kMarginMm = 8;
constexpr double kTitleHeightMm = 4;
constexpr double kSubtitleHeightMm = 2.8;
constexpr double kRecordTopMm = 19;
constexpr double kRecordBottomMm = 112;

void drawTitle(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject) {
    const HeaderTexts texts = headerTexts(subject.record);
    const std::int32_t left = page.dots(kMarginMm);
    writeText(canvas, left, page.dots(kMarginMm),
              "Обзор записи: " + texts[2] + ", рег. № " + texts[0] + ", " + texts[1],
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    const std::string seconds = compactDecimalText(kSamplesPerChannel / subject.rateHz, 6);
    writeText(canvas, left, page.dots(kMarginMm + kTitleHeightMm * 1.35),
              subject.fileName + "   частота " + compactDecimalText(subject.rateHz, 3) + " Гц, " +
                  std::to_string(kSamplesPerChannel) + " отсчётов = " + seconds +
                  " с   электроды " + texts[3] + " см, рост " + texts[5] + " см, вес " + texts[6] +
                  " кг, АД " + texts[7] + "/" + texts[8] + " мм рт. ст.",
              TextStyle{page.dots(kSubtitleHeightMm), false, TextAlign::Left}, Colour::Grey);
}

}  // namespace

void drawReviewPage(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject) {
    canvas.setBrushStyle(BrushStyle::Clear);
    drawTitle(canvas, page, subject);
    const Box record{page.dots(kMarginMm), page.dots(kRecordTopMm),
                     page.widthDots - page.dots(kMarginMm), page.dots(kRecordBottomMm)};
    drawRecordFigure(canvas, page, record, subject.record, subject.rateHz, RecordFigure{});
}

}  // namespace examview
