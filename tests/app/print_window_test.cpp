#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "app/message_boxes.h"
#include "record_builder.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::ShownBox;
using testing::WindowTest;

// The private scheduler that the test run started (scripts/test-printer), named by
// EXAMVIEW_TEST_PRINTER; CUPS_SERVER points at its socket.
class PrintWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        m_printerDir = qEnvironmentVariable("EXAMVIEW_TEST_PRINTER");
        if (m_printerDir.isEmpty()) {
            GTEST_SKIP() << "no private print scheduler in this run";
        }
        QFile unavailable(m_printerDir + "/unavailable");
        if (unavailable.open(QIODevice::ReadOnly)) {
            GTEST_SKIP() << unavailable.readAll().trimmed().toStdString();
        }
        // Nothing may go to a queue of this machine's own.
        ASSERT_EQ(qEnvironmentVariable("CUPS_SERVER"), m_printerDir + "/cups.sock");
        ASSERT_TRUE(lpstat({"-r"}).contains("scheduler is running"));
        WindowTest::SetUp();
    }

    QString lpstat(const QStringList& arguments) {
        QProcess process;
        process.start("lpstat", arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Waits until the queue has no job left, then a moment for cups-pdf to finish its file.
    void waitForQueue() {
        QElapsedTimer clock;
        clock.start();
        while (!lpstat({"-o"}).trimmed().isEmpty() && clock.elapsed() < 30000) {
            QThread::msleep(100);
        }
        QThread::msleep(500);
    }

    QStringList pdfs() {
        return QDir(m_printerDir + "/pdf").entryList({"*.pdf"}, QDir::Files, QDir::Time);
    }

    // The page of `pdf` at 50 dots per inch, and its page count.
    QImage render(const QString& pdf, int* pages) {
        const QString file = m_printerDir + "/pdf/" + pdf;
        QProcess info;
        info.start("pdfinfo", {file});
        info.waitForFinished(10000);
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(text);
        *pages = match.hasMatch() ? match.captured(1).toInt() : 0;
        const QString png = path("page").c_str();
        QProcess::execute("pdftoppm", {"-q", "-r", "50", "-png", "-singlefile", file, png});
        return QImage(png + ".png").convertToFormat(QImage::Format_Grayscale8);
    }

    QString m_printerDir;
};

// How many pixels of `rows` (all columns) are dark.
int darkPixels(const QImage& page, int top, int bottom, int left = 0, int right = -1) {
    if (right < 0) {
        right = page.width();
    }
    int dark = 0;
    for (int y = top; y < bottom && y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = left; x < right && x < page.width(); ++x) {
            dark += line[x] < 128 ? 1 : 0;
        }
    }
    return dark;
}

RecordBuilder exampleExamination() {
    RecordBuilder builder;
    builder.regNumber(1024).patientName(testing::encodeCodePage("Иванов", "CP866"));
    for (int k = 1; k <= 1001; ++k) {
        // Channel 1 a pulse every 100 samples, channels 2 and 3 slow waves.
        builder.sample(1, k, static_cast<std::int16_t>(k % 100 == 50 ? 800 : 0));
        builder.sample(2, k, static_cast<std::int16_t>((k % 200) * 2));
        builder.sample(3, k, static_cast<std::int16_t>(k % 500 < 250 ? 100 : -100));
    }
    return builder;
}

TEST_F(PrintWindowTest, PrintSendsOnePageWithHeaderAndCurves) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    ASSERT_EQ(runCommand("Button3"), std::nullopt);
    const QStringList before = pdfs();
    ASSERT_EQ(runCommand("Button4"), std::nullopt);
    waitForQueue();
    const QStringList after = pdfs();
    ASSERT_EQ(after.size(), before.size() + 1);
    int pages = 0;
    const QImage page = render(after.first(), &pages);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(pages, 1);
    // At 50 dpi a millimetre is about 2 pixels. The header lines start 10 mm from the left and
    // lie from 10 to 46 mm down; the graph block starts 82 mm down.
    const double pxPerMm = 50 / 25.4;
    const auto row = [&](double mm) { return static_cast<int>(mm * pxPerMm); };
    EXPECT_GT(darkPixels(page, row(10), row(46), row(9), row(120)), 200);
    EXPECT_EQ(darkPixels(page, row(10), row(46), 0, row(9)), 0);  // left of the header
    EXPECT_EQ(darkPixels(page, row(50), row(80)), 0);             // between header and graph
    EXPECT_GT(darkPixels(page, row(82), page.height()), 500);     // the curves
}

TEST_F(PrintWindowTest, FailedPrintSendsNothingAndTheNextPrintWorks) {
    openExamination(exampleExamination());
    const QStringList before = pdfs();
    const std::optional<ShownBox> shown = runCommand("Button4");  // before any Data
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->text, "Invalid floating point operation.");
    waitForQueue();
    EXPECT_EQ(pdfs(), before);
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    ASSERT_EQ(runCommand("Button4"), std::nullopt);
    waitForQueue();
    EXPECT_EQ(pdfs().size(), before.size() + 1);
}

// The same private scheduler setup with a queue but no default printer.
class NoDefaultPrinterTest : public PrintWindowTest {};

TEST_F(NoDefaultPrinterTest, PrintReportsThatThereIsNoDefaultPrinter) {
    if (!lpstat({"-d"}).contains("no system default destination")) {
        GTEST_SKIP() << "this run's scheduler has a default printer";
    }
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const std::optional<ShownBox> shown = runCommand("Button4");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "There is no default printer currently selected.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->title, applicationTitle());
}

}  // namespace
}  // namespace examview
