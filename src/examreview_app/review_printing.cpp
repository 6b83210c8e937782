#include "examreview_app/review_printing.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>

#include "examreview_app/exam_review.h"
#include "qt/painter_canvas.h"
#include "qt/review_output.h"
#include "review_page/review_page.h"

namespace examview {

namespace {

ReviewSubject subjectOf(const ExamReview& review) {
    return ReviewSubject{review.record(), review.path(), review.analysis()};
}

}  // namespace

void printReviewPage(QWidget* parent, const ExamReview& review) {
    QPrinter printer(QPrinter::HighResolution);
    // A print to a file offered beside the examination; the printer chosen stays the default
    // one, and printing to it clears the name.
    const QFileInfo exam(QString::fromStdString(review.path()));
    printer.setOutputFileName(exam.absolutePath() + QLatin1Char('/') + exam.completeBaseName() +
                              QStringLiteral(".pdf"));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать обзора"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const bool printed = printReviewPage(printer, [&](PageCanvas& canvas, const ReviewPage& page) {
        drawReviewPage(canvas, page, subjectOf(review));
    });
    if (!printed) {
        throw std::runtime_error("Не удалось напечатать обзор");
    }
}

void writeReviewPdfFile(const ExamReview& review, const QString& path) {
    CanvasRecording drawn(textMeasureOf(reviewFont()));
    drawReviewPage(drawn, a4Landscape(kReviewPdfDotsPerInch), subjectOf(review));
    // Written in full beside its name first, so that a failure leaves no partial file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeReviewPdf({&drawn}, file) || !file.commit()) {
        throw std::runtime_error("Не удалось записать " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

}  // namespace examview
