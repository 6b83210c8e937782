/*
 * Runs the built examtool's reactivity command on synthetic examinations whose timing is set
 * beforehand, and checks the JSON lines, the CSV, the PDF page and the refusals. The fixture
 * writes the examinations and a sheet naming them into a temporary folder; a test hands the
 * sheet's path to the tool, which runs as a separate process, and judges it by exit status,
 * streams and files. The expected numbers follow from the offsets put into the beats, so a change
 * to the fixture's offsets, file count or row order changes what the tests must expect.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

#include "examtool_runner.h"
#include "synthetic_beats.h"
#include "tool_folder_test.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::runExamtool;
using testing::SyntheticBeats;
using testing::ToolRun;

// Eight beats with B `rbMs` after R.
SyntheticBeats beatsWith(double rbMs) {
    SyntheticBeats beats;
    // Seven intervals of 800 ms separate eight beats.
    beats.rrMs.assign(7, 800);
    beats.pepMs = rbMs;
    // C moves along with B, 80 ms behind it, so files made with different `rbMs` keep the same
    // distance from B to C.
    beats.rcMs = rbMs + 80;
    return beats;
}

class ExamtoolReactivityTest : public testing::ToolFolderTest {
  protected:
    // Two persons, two files at rest and two under the task each; the sheet's path.
    QString twoPersons() {
        std::string sheet = "file,person,condition\n";
        for (const char* person : {"A", "B"}) {
            for (int i = 0; i < 2; ++i) {
                // The second file of a condition has B 4 ms later: 100 and 104 ms at rest, 80 and
                // 84 under the task. Without that spread the interval of the change would have no
                // width to check. The conditions alternate in the inner loop, so a person's rows
                // run rest, task, rest, task, which the check of the page's series relies on.
                for (const auto& [condition, rb] : {std::pair{"rest", 100.0}, {"task", 80.0}}) {
                    // Names such as Arest0.dat and Atask1.dat are spelled out again in
                    // BadInputWritesNothing, so the pattern and that test must change together.
                    const std::string name =
                        std::string(person) + condition + std::to_string(i) + ".dat";
                    write(name, beatsWith(rb + 4 * i).builder().examinationHeader());
                    sheet += path(name).toStdString() + "," + person + "," + condition + "\n";
                }
            }
        }
        testing::writeBytes(path("sheet.csv").toStdString(), sheet);
        return path("sheet.csv");
    }

    // The files of the folder besides the examinations and the sheet.
    std::vector<std::string> written() const {
        // Files are skipped by the extension .dat and by the fixed names of the sheets. A test
        // that adds another sheet has to add its name here, or it counts as output of the tool.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_temp.folder())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".dat" && name != "sheet.csv" && name != "flat.csv" &&
                name != "columns.csv")
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(ExamtoolReactivityTest, APersonALineTheChangesAcrossTheLast) {
    const ToolRun run = runExamtool(
        {"reactivity", twoPersons(), "--baseline", "rest", "--rate", "1000", "-j", "2"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("stroke volume not computed") || run.err.isEmpty())
        << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One line for A, one for B, and the last for the changes across both.
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject a = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(a["person"].toString(), "A");
    EXPECT_EQ(a["baseline"].toString(), "rest");
    const QJsonObject rb =
        a["changes"].toArray()[0].toObject()["values"].toObject()["rb_ms"].toObject();
    // As the job's worked example: -20 ms, Welch's interval of 2 degrees of freedom.
    EXPECT_EQ(rb["change"].toDouble(), -20.0);
    // Two values 4 ms apart have the variance 8, so the standard error is sqrt(8/2 + 8/2) = 2.83;
    // times 4.303, Student's 97.5 % quantile at 2 degrees of freedom, that is 12.2 to either side
    // of -20. The exact comparison of doubles holds because the tool prints the bounds to one
    // decimal.
    EXPECT_EQ(rb["ci_low"].toDouble(), -32.2);
    EXPECT_EQ(rb["ci_high"].toDouble(), -7.8);
    EXPECT_EQ(rb["df"].toDouble(), 2.0);
    EXPECT_EQ(rb["change_percent"].toDouble(), -19.8);
    const QJsonObject across = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    const QJsonObject acrossRb =
        across["across_persons"].toArray()[0].toObject()["values"].toObject()["rb_ms"].toObject();
    // A and B have files with the same offsets, so both change by -20 and so does their mean.
    EXPECT_EQ(acrossRb["persons"].toInt(), 2);
    EXPECT_EQ(acrossRb["mean"].toDouble(), -20.0);
    // isNull() is false for an absent key, so the bound has to be present and null, with the
    // reason beside it.
    EXPECT_TRUE(acrossRb["ci_low"].isNull());
    EXPECT_EQ(acrossRb["no_interval"].toString(), "fewer than 3 persons with a change");
}

// The CSV and the page go in place together with the JSON lines; the page has a page per
// person, its texts Russian, its figures drawn in the conditions' colours.
TEST_F(ExamtoolReactivityTest, TheCsvAndAPagePerPerson) {
    const ToolRun run =
        runExamtool({"reactivity", twoPersons(), "--baseline", "rest", "--rate", "1000", "-o",
                     path("r.jsonl"), "--csv", path("r.csv"), "--page", path("r.pdf")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // With -o the JSON lines go to the file, which leaves standard output empty.
    EXPECT_TRUE(run.out.isEmpty());
    const std::string csv = testing::readBytes(path("r.csv").toStdString());
    // Those 62 characters are the first six column names with their commas; the columns after them
    // are left open here.
    EXPECT_EQ(csv.substr(0, csv.find('\n')).substr(0, 62),
              "person,condition,files,beats_used,beats_set_aside,hr_bpm_mean,");
    // The header and four rows: two persons with two conditions each.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    EXPECT_NE(csv.find("\"A\",\"task\",2,"), std::string::npos);

    QProcess text;
    // pdftotext ends each page with a form feed, so splitting there gives the pages, and skipping
    // empty parts drops the rest after the last one. waitForFinished() also returns false if the
    // program could not be started.
    text.start("pdftotext", {path("r.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList pages =
        QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Реактивность: A; сравнение с фоном «rest»"));
    EXPECT_TRUE(pages[1].contains("Реактивность: B"));
    EXPECT_TRUE(pages[0].contains("R–B, мс"));
    EXPECT_TRUE(pages[0].contains("-20,0"));
    EXPECT_TRUE(pages[0].contains("-32,2 … -7,8"));

    // 297 x 210 mm at 50 dpi: the overlay (left, 19 to 118 mm) holds the baseline black and the
    // task red; the beats' series (below 122 mm) too, the task's right of the baseline's, as
    // the sheet orders the files.
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-q", "-r", "50", "-png", "-f", "1", "-singlefile",
                                             path("r.pdf"), path("page")}),
              0);
    const QImage page(path("page.png"));
    // 297 mm at 50 dpi is 584.6 pixels and 210 mm is 413.4; pdftoppm rounds both up.
    ASSERT_EQ(page.size(), QSize(585, 414));
    const auto mm = [](double value) { return static_cast<int>(value * 50 / 25.4); };
    // bottom() and right() of a QRect are its last row and column, hence `<=`. The colour tests
    // capture nothing, which is what lets them convert to a plain function pointer.
    const auto inks = [&](QRect area, bool (*colour)(QRgb)) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += colour(page.pixel(x, y)) ? 1 : 0;
        return count;
    };
    const auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; };
    const auto black = [](QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; };
    // QRect takes left, top, width and height, so the area spans 9 to 109 mm across and 30 to 105
    // mm down.
    const QRect overlay(mm(9), mm(30), mm(100), mm(75));
    EXPECT_GT(inks(overlay, red), 50);
    EXPECT_GT(inks(overlay, black), 50);
    // The files in the sheet's order: A's rest, task, rest, task: red beats in the second
    // quarter of the series, none in the first.
    const int seriesLeft = mm(20);
    // In pixels (568 - 39) / 4 = 132, about the width of one of A's four files.
    const int quarter = (mm(289) - seriesLeft) / 4;
    const QRect pepSeries(seriesLeft, mm(126), quarter, mm(35));
    EXPECT_EQ(inks(pepSeries, red), 0);
    EXPECT_GT(inks(pepSeries.translated(quarter, 0), red), 5);
    // Black in the first quarter shows that beats are drawn there, so the absence of red is not
    // that of an empty area.
    EXPECT_GT(inks(pepSeries, black), 5);
}

// What keeps the result from being right is said, each reason once, and nothing is written.
TEST_F(ExamtoolReactivityTest, BadInputWritesNothing) {
    const QString sheet = twoPersons();
    testing::RecordBuilder().examinationHeader().writeTo(path("flat.dat").toStdString());
    const std::string flat = path("flat.dat").toStdString();
    // A's rest row names a good file, so the flat file under the task is the only thing to
    // complain about.
    testing::writeBytes(path("flat.csv").toStdString(), "file,person,condition\n" +
                                                            path("Arest0.dat").toStdString() +
                                                            ",A,rest\n" + flat + ",A,task\n");
    testing::writeBytes(path("columns.csv").toStdString(),
                        "file,person,condition,group\n" + flat + ",A,rest,1\n");
    const QStringList outputs{"-o",          path("r.jsonl"), "--csv",
                              path("r.csv"), "--page",        path("r.pdf")};
    // Status 1 stands for input that was read but gives no result, status 2 for a sheet or
    // arguments refused as such. The baseline is matched with its case, so "Rest" is missing for A
    // and for B, one line each. An output may be neither the sheet nor an examination that only
    // the sheet names.
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {QStringList{"reactivity", path("flat.csv"), "--baseline", "rest", "--rate", "1000"} +
             outputs,
         1, "examtool: A, task: no accepted beat in 1 file\n"},
        {QStringList{"reactivity", sheet, "--baseline", "Rest", "--rate", "1000"} + outputs, 1,
         "examtool: " + sheet + ": A has no row of the baseline Rest\nexamtool: " + sheet +
             ": B has no row of the baseline Rest\n"},
        {QStringList{"reactivity", path("columns.csv"), "--baseline", "rest", "--rate", "1000"} +
             outputs,
         2,
         "examtool: SHEET: " + path("columns.csv") +
             " line 1: unknown column \"group\" (file, person, condition, icg_gain, z0, rho, "
             "cvp, height, weight, electrode_distance, rate)\n"},
        {{"reactivity", sheet, "--baseline", "rest", "--rate", "1000", "--csv", sheet},
         2,
         "examtool: the output " + sheet + " is the reactivity sheet\n"},
        {{"reactivity", sheet, "--baseline", "rest", "--rate", "1000", "--page",
          path("Atask1.dat")},
         2,
         "examtool: the output " + path("Atask1.dat") + " is the input file\n"},
        {{"reactivity", sheet, "--baseline", "rest", "--rate", "1000", "--calibration", sheet},
         2,
         "examtool: --calibration is no option of examtool reactivity (examtool reactivity "
         "--help lists them)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        if (!c.message.isEmpty()) {
            // The whole of standard error is compared, so an extra warning or a repeated reason
            // fails too.
            EXPECT_EQ(run.err.toStdString(), c.message.toStdString());
        }
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(written(), std::vector<std::string>{}) << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace examview
