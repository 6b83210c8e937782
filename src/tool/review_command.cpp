#include "tool/review_command.h"

#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

#include "canvas/canvas_recording.h"
#include "exam/exam_file.h"
#include "qt/painter_canvas.h"
#include "review/review_page.h"
#include "tool/output_file.h"
#include "tool/tool_errors.h"

namespace examview {

namespace {

// The PDF's resolution; the PNG shows the same page at a screen's size.
constexpr int kPdfDotsPerInch = 300;
constexpr int kPngDotsPerInch = 150;

bool endsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = text[text.size() - ending.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[i]) {
            return false;
        }
    }
    return true;
}

QFont reviewFont() {
    return QFont(QStringLiteral("Liberation Sans"));
}

void writePng(const CanvasRecording& drawn, const ReviewPage& page, const std::string& output) {
    QImage image(page.widthDots, page.heightDots, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas(reviewFont()).play(drawn, painter);
    }
    saveFile(output, [&](QIODevice& out) { return QImageWriter(&out, "png").write(image); });
}

void writePdf(const CanvasRecording& drawn, const std::string& output) {
    saveFile(output, [&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setResolution(kPdfDotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("Обзор записи"));
        QPainter painter(&writer);
        PainterCanvas(reviewFont()).play(drawn, painter);
        return painter.end();
    });
}

}  // namespace

bool isReviewOutputName(const std::string& output) {
    return endsWith(output, ".pdf") || endsWith(output, ".png");
}

int reviewCommand(const std::string& file, double rateHz, const Calibration& calibration,
                  const std::string& output) {
    try {
        refuseInputAsOutput(file, output);
        const ExamRecord record = readExamFile(file);
        const BeatAnalysis analysis = analyzeBeats(record, rateHz, calibration);
        const ReviewSubject subject{record, file, analysis};
        const bool png = endsWith(output, ".png");
        const ReviewPage page = a4Landscape(png ? kPngDotsPerInch : kPdfDotsPerInch);
        // The whole page first: a review that fails half way writes no file.
        CanvasRecording drawn(textMeasureOf(reviewFont()));
        drawReviewPage(drawn, page, subject);
        if (png) {
            writePng(drawn, page, output);
        } else {
            writePdf(drawn, output);
        }
        return 0;
    } catch (const std::exception& error) {
        reportError(file, error.what());
        return 1;
    }
}

}  // namespace examview
