#pragma once

#include <QString>
#include <QWidget>

namespace examview {

class ExamReview;

// The review page of the examination as its corrections make it, drawn as `examtool review`
// draws it: printed on a printer the user chooses, or written to a PDF. An error is thrown with
// its message.
void printReviewPage(QWidget* parent, const ExamReview& review);
void writeReviewPdfFile(const ExamReview& review, const QString& path);

}  // namespace examview
