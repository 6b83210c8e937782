/*
 * Runs `examtool review` as a separate process and judges it from outside: by exit status, stderr
 * and the PNG or PDF it leaves. Each test gets a temporary folder from the fixture, so output
 * files never meet those of another test. In these cases status 2 means the arguments were refused
 * and status 1 that a file could not be read or written. PDFs are read back with pdftoppm and
 * pdftotext, which must be on the PATH. The table test also runs `examtool beats` on the same
 * recording and takes its JSON as the expected values.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "examtool_runner.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::runExamtool;
using testing::ToolRun;

const QString kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";

class ReviewToolTest : public ::testing::Test {
  protected:
    // Gives QString, as the argument lists need; checks made through the standard library turn it
    // back with toStdString().
    QString path(const std::string& name) const {
        return QString::fromStdString(m_temp.path(name));
    }

    // googletest builds a new fixture object for each test, so the folder is new each time and
    // lives as long as that test.
    testing::TempFolder m_temp;
};

TEST_F(ReviewToolTest, RateAndOutputAreCheckedBeforeAnythingIsRead) {
    const struct {
        QStringList arguments;
        // Only a part of the message, so the rest of its wording may change without breaking the
        // case.
        const char* stderrHas;
    } cases[] = {
        {{"review", kSample, "-o", "x.png"}, "--rate is required"},
        {{"review", kSample, "--rate", "1000"}, "--output is required"},
        {{"review", "--rate", "1000", "-o", "x.png"}, "FILE is required"},
        {{"review", kSample, "--rate", "0", "-o", "x.png"}, "rate must"},
        {{"review", kSample, "--rate", "0.0009", "-o", "x.png"}, "not 0.0009"},
        {{"review", kSample, "--rate", "1000001", "-o", "x.png"}, "not 1000001"},
        {{"review", kSample, "--rate", "-250", "-o", "x.png"}, "rate"},
        {{"review", kSample, "--rate", "nan", "-o", "x.png"}, "not \"nan\""},
        {{"review", kSample, "--rate", "inf", "-o", "x.png"}, "not \"inf\""},
        {{"review", kSample, "--rate", "250Hz", "-o", "x.png"},
         "a number of Hz, such as 1000 or 2.5e3, not \"250Hz\""},
        {{"review", kSample, "--rate", "", "-o", "x.png"}, "rate"},
        {{"review", kSample, "--rate", "1000", "-o", "x.jpg"}, "must end in .pdf or .png"},
        {{"review", kSample, "--rate", "1000", "-o", "x"}, "must end in .pdf or .png"},
        {{"review", kSample, "--rate", "1000", "--z0", "low", "-o", "x.png"}, "--z0"},
    };
    // The process is started directly, not through runExamtool, because its working directory has
    // to be the temporary folder: `x.png` and the other outputs are relative names, and a file
    // written by mistake must land where the last check looks.
    for (const auto& c : cases) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(m_temp.folder().string()));
        process.start(EXAMTOOL_PATH, c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.stderrHas))
            << c.arguments.join(' ').toStdString() << ": " << err.toStdString();
    }
    // One check after all cases is enough, since nothing in the loop empties the folder: a file
    // left by any one of them would still be there.
    EXPECT_TRUE(fs::is_empty(m_temp.folder()));
}

TEST_F(ReviewToolTest, APngAndAnA4LandscapePdf) {
    // The upper-case ending shows that the choice of format ignores case. The size below is A4 at
    // 150 dpi: 297 / 25.4 * 150 = 1753.9, so 1754, and 210 / 25.4 * 150 = 1240.2, so 1240.
    ToolRun run = runExamtool({"review", kSample, "--rate", "250", "-o", path("page.PNG")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QImage png(path("page.PNG"), "png");
    EXPECT_EQ(png.size(), QSize(1754, 1240));

    run = runExamtool({"review", kSample, "--rate", "0.001", "-o", path("page.pdf")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // 297 x 210 mm at 20 dpi.
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-q", "-r", "20", "-png", "-singlefile",
                                             path("page.pdf"), path("pdf")}),
              0);
    // 297 / 25.4 * 20 = 233.9 and 210 / 25.4 * 20 = 165.4, each rounded up to whole pixels.
    // pdftoppm adds the `.png` to the name it is given.
    EXPECT_EQ(QImage(path("pdf.png")).size(), QSize(234, 166));
}

TEST_F(ReviewToolTest, TheCalibrationReachesThePage) {
    // A real recording whose beats are all accepted: calibrated, the stroke volumes and what
    // follows from them fill the summary, its notes say the calibration, and the table of beats
    // gives (dZ/dt)max in Ohm/s; the record and the averaged beat do not change.
    const QString exam = EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat";
    // Same recording and rate as the calibrated run, so the gain and Z0 alone can make the two
    // pages differ.
    ASSERT_EQ(runExamtool({"review", exam, "--rate", "1000", "-o", path("plain.png")}).status, 0);
    const ToolRun run = runExamtool({"review", exam, "--rate", "1000", "--icg-gain", "0.0005",
                                     "--z0", "25", "-o", path("calibrated.png")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage plain(path("plain.png"));
    const QImage calibrated(path("calibrated.png"));
    ASSERT_EQ(plain.size(), calibrated.size());
    // Grows into the smallest rectangle around all differing pixels. Uniting with the initial null
    // rectangle gives the other one, so the first difference needs no special case.
    QRect changed;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != calibrated.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    // The summary from 97 mm and the table of beats, below the record.
    ASSERT_FALSE(changed.isEmpty());
    // Millimetres to pixels at the PNG's 150 dpi: 97 mm is 572.8, less 5 pixels of tolerance
    // 567.8, and 119 mm is 702.8. A single changed pixel left of or above these limits fails the
    // test.
    EXPECT_GT(changed.left(), 97 * 150 / 25.4 - 5);
    EXPECT_GT(changed.top(), 119 * 150 / 25.4);
}

// A value as the review writes it: rounded to `decimals`, a decimal comma; a dash for null.
QString reviewNumber(const QJsonValue& value, int decimals) {
    // For example 72.46 with one decimal gives "72,5". Only a JSON null gives the dash: a key that
    // is absent is undefined, not null, and would come out as a zero.
    return value.isNull() ? QString("—")
                          : QString::number(value.toDouble(), 'f', decimals).replace('.', ',');
}

TEST_F(ReviewToolTest, ThePdfTableHoldsEachBeatOfBeats) {
    const QString exam = EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat";
    const ToolRun beats = runExamtool({"beats", exam, "--rate", "1000"});
    ASSERT_EQ(beats.status, 0) << beats.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(beats.out.toUtf8())["beats"].toArray();
    // Without a lower limit an empty list would skip the loop below and the test would pass
    // without comparing anything.
    ASSERT_GE(list.size(), 5);
    ASSERT_EQ(runExamtool({"review", exam, "--rate", "1000", "-o", path("page.pdf")}).status, 0);
    QProcess text;
    text.start("pdftotext", {"-layout", path("page.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    for (const QJsonValue& value : list) {
        const QJsonObject beat = value.toObject();
        // The row of the beat: its R in seconds, then its RR, heart rate, PEP, LVET and
        // (dZ/dt)max.
        const QString r = reviewNumber((beat["r"].toDouble() - 1) / 1000, 3);
        // The order is that of the columns in the PDF, since the cells are compared by position.
        const QString values[] = {reviewNumber(beat["rr_ms"], 0), reviewNumber(beat["hr_bpm"], 1),
                                  reviewNumber(beat["pep_ms"], 0), reviewNumber(beat["lvet_ms"], 0),
                                  reviewNumber(beat["dzdt_max"], 0)};
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [&](const QString& line) { return line.contains(r); });
        ASSERT_NE(row, lines.end()) << r.toStdString();
        // Cutting the line at the R time drops whatever stands before it, so cells[0] starts with
        // R and cells[1] to cells[5] match values[0] to values[4]. A missing value must be printed
        // as a dash: a blank would vanish in the split and shift the later cells.
        const QStringList cells = row->mid(row->indexOf(r)).split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 6) << row->toStdString();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(cells[i + 1], values[i]) << row->toStdString();
        }
    }
}

// Several examinations and one PDF: a page each, in the order given; a file that fails has none.
TEST_F(ReviewToolTest, SeveralFilesGoIntoOnePdfAPageEach) {
    const QString exam = EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat";
    testing::RecordBuilder().examinationHeader().regNumber(4321).writeTo(
        path("other.dat").toStdString());
    // The missing file stands in the middle, so the run has to go on after the failure to reach
    // the last one. Status 1 reports the failure although the PDF is written.
    const ToolRun run = runExamtool({"review", exam, path("missing.dat"), path("other.dat"),
                                     "--rate", "1000", "-o", path("all.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("missing.dat: File not found")) << run.err.toStdString();
    QProcess text;
    text.start("pdftotext", {path("all.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    // pdftotext ends each page with a form feed. The empty part after the last one is skipped, so
    // the number of parts is the number of pages with text.
    const QStringList pages =
        QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("ea_1_n.dat"));
    EXPECT_TRUE(pages[1].contains("рег. № 4321"));

    // Both inputs are readable here, so the refusal comes from asking for one PNG from two
    // examinations.
    const ToolRun png =
        runExamtool({"review", exam, path("other.dat"), "--rate", "1000", "-o", path("all.png")});
    EXPECT_EQ(png.status, 2);
    EXPECT_TRUE(png.err.contains("one PDF")) << png.err.toStdString();
}

TEST_F(ReviewToolTest, FileErrorsWriteNothing) {
    // An examination named like a picture is never overwritten by its review.
    const testing::RecordBuilder exam = testing::RecordBuilder().regNumber(5);
    exam.writeTo(path("exam.png").toStdString());
    const struct {
        QStringList arguments;
        int status;
        const char* stderrHas;
    } cases[] = {
        {{"review", path("missing.dat"), "--rate", "1000", "-o", path("x.png")},
         1,
         "File not found"},
        {{"review", path("exam.png"), "--rate", "1000", "-o", path("exam.png")},
         2,
         "is the input file"},
        {{"review", path("exam.png"), "--rate", "1000", "-o", "/no/such/folder/x.pdf"},
         1,
         "cannot write"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.stderrHas)) << run.err.toStdString();
        // A file error is a single line on stderr; the refused arguments are not held to that.
        if (c.status == 1) {
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
    }
    EXPECT_FALSE(fs::exists(path("x.png").toStdString()));
    std::ifstream in(path("exam.png").toStdString(), std::ios::binary);
    // Read back in binary and compared whole, which shows that neither the refused run nor the
    // failed write touched the input.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, exam.bytes());
}

}  // namespace
}  // namespace examview
