#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "examreview_app/average_pane.h"
#include "examreview_app/beat_tables_pane.h"
#include "examreview_app/exam_review.h"
#include "examreview_app/record_pane.h"
#include "examreview_app/review_window.h"
#include "examtool_runner.h"
#include "modal_helpers.h"
#include "temp_folder.h"

namespace examview::testing {

// A real examination at 1000 Hz (seven regular beats, every one accepted), copied into a folder
// of the test's own, open in a review window.
class ReviewWindowTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::filesystem::copy_file(std::string(EXAMVIEW_BEATS_DATA_DIR "/") + source(), exam());
        window = openWindow();
    }

    // The examination the test opens, in the beats' data.
    virtual const char* source() const { return "ea_1_n.dat"; }

    std::string exam() const { return m_temp.path("exam.dat"); }
    std::string correctionsFile() const { return m_temp.path("exam.beats.json"); }
    const std::filesystem::path& folder() const { return m_temp.folder(); }

    std::unique_ptr<ReviewWindow> openWindow(double rateHz = 1000) {
        ReviewOptions options;
        options.rateHz = rateHz;
        auto opened = std::make_unique<ReviewWindow>(options);
        opened->resize(1400, 900);
        opened->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened.get()));
        EXPECT_TRUE(opened->openExam(QString::fromStdString(exam())));
        // The panes laid out in the window, as the user first sees them.
        QApplication::processEvents();
        return opened;
    }

    ExamReview& review() { return *window->review(); }
    RecordPane& record() { return *window->recordPane(); }
    QTableWidget& beats() { return window->tablesPane()->beats(); }
    QTableWidget& summary() { return window->tablesPane()->summary(); }

    // The text of a cell of the table of beats: column 4 is the PEP.
    std::string beatCell(int row, int column) {
        return beats().item(row, column)->text().toStdString();
    }
    // The summary's cell of the row that starts with `name`: column 1 the median, 2 the averaged
    // beat's.
    std::string summaryCell(const std::string& name, int column) {
        for (int row = 0; row < summary().rowCount(); ++row) {
            if (summary().item(row, 0)->text().toStdString().rfind(name, 0) == 0) {
                return summary().item(row, column)->text().toStdString();
            }
        }
        ADD_FAILURE() << "no summary row " << name;
        return {};
    }

    // A drag with the left button from `from` to `to` in a few steps, as a hand makes it.
    static void drag(QWidget& widget, QPoint from, QPoint to) {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(&widget, from + (to - from) * step / 4);
        }
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
    }

    // The wheel turned `notches` (forward: positive) with the pointer at `at`.
    static void wheel(QWidget& widget, QPoint at, int notches) {
        QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
    }

    // Ctrl+S in `target` (the fixture's window unless told), made the active window first, as
    // the user's click on it would: shortcuts reach the active window only.
    void save(QWidget* target = nullptr) {
        target = target != nullptr ? target : window.get();
        target->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(target));
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    }

    std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<ReviewWindow> window;

  private:
    TempFolder m_temp;
};

// The beats of `examtool beats` for the examination, as it follows the corrections beside it.
inline QJsonArray examtoolBeats(const std::string& exam) {
    const ToolRun run = runExamtool({"beats", QString::fromStdString(exam), "--rate", "1000"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["beats"].toArray();
}

// Its beat whose R is `r`.
inline QJsonObject examtoolBeat(const std::string& exam, int r) {
    for (const QJsonValue beat : examtoolBeats(exam)) {
        if (beat["r"].toInt() == r) {
            return beat.toObject();
        }
    }
    ADD_FAILURE() << "no beat at " << r;
    return {};
}

// Runs `trigger` and answers the message box it shows with `button`; returns the box's text, or
// nothing when no box came.
inline std::optional<QString> answeringBox(const std::function<void()>& trigger,
                                           QMessageBox::StandardButton button) {
    std::optional<QString> text;
    whileModal<QMessageBox>(trigger, [&](QMessageBox* box) {
        text = box->text();
        box->button(button)->click();
    });
    return text;
}

// Runs `trigger`, which should show no message box, and returns whether one came (answered No,
// or Ok where it has no No).
inline bool showsABox(const std::function<void()>& trigger) {
    ModalWatch watch = ModalWatch::start<QMessageBox>([](QMessageBox* box) {
        QAbstractButton* no = box->button(QMessageBox::No);
        (no != nullptr ? no : box->button(QMessageBox::Ok))->click();
    });
    trigger();
    watch.stop();
    // The watch's timer sees the stop and goes.
    QTest::qWait(50);
    return watch.handled();
}

}  // namespace examview::testing
