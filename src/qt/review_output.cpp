#include "qt/review_output.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

#include "qt/painter_canvas.h"

namespace examview {

namespace {

void setA4Landscape(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
}

}  // namespace

QFont reviewFont() {
    return QFont(QStringLiteral("Liberation Sans"));
}

bool writeReviewPng(const CanvasRecording& drawn, const ReviewPage& page, QIODevice& out) {
    QImage image(page.widthDots, page.heightDots, QImage::Format_RGB32);
    if (image.isNull()) {
        return false;  // no memory for it
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        if (!painter.isActive()) {
            return false;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas(reviewFont()).play(drawn, painter);
    }
    return QImageWriter(&out, "png").write(image);
}

bool writeReviewPdf(const std::vector<const CanvasRecording*>& pages, QIODevice& out) {
    QPdfWriter writer(&out);
    writer.setResolution(kReviewPdfDotsPerInch);
    setA4Landscape(writer);
    writer.setTitle(QStringLiteral("Обзор записи"));
    QPainter painter(&writer);
    if (!painter.isActive()) {
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !writer.newPage()) {
            return false;
        }
        PainterCanvas(reviewFont()).play(*pages[i], painter);
    }
    return painter.end();
}

bool printReviewPage(QPrinter& printer,
                     const std::function<void(PageCanvas&, const ReviewPage&)>& draw) {
    printer.setFullPage(true);
    setA4Landscape(printer);
    const ReviewPage page = a4Landscape(printer.resolution());
    CanvasRecording drawn(textMeasureOf(reviewFont()));
    draw(drawn, page);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    PainterCanvas(reviewFont()).play(drawn, painter);
    return painter.end();
}

}  // namespace examview
