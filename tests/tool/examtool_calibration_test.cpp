#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "examtool_runner.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::runExamtool;
using testing::ToolRun;

const QString kReal = QStringLiteral(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");

// What no calibration can hold is a usage error that says what is allowed, in beats and review.
TEST(ExamtoolCalibrationTest, ImpossibleValuesAreUsageErrorsWithTheAllowedRange) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"--z0", "0"}, "--z0 must be a finite number above 0 Ohm, not 0"},
        {{"--z0", "-25"}, "--z0 must be a finite number above 0 Ohm, not -25"},
        {{"--z0", "inf"}, "--z0 must be a finite number above 0 Ohm, not inf"},
        {{"--rho", "-5"}, "--rho must be a finite number above 0 Ohm cm, not -5"},
        {{"--icg-gain", "-0.0005"}, "--icg-gain must be a finite number above 0 Ohm/s per count"},
        {{"--icg-gain", "nan"}, "--icg-gain must be a finite number above 0 Ohm/s per count"},
        {{"--cvp", "-11"}, "--cvp must be from -10 to 40 mmHg, not -11"},
        {{"--cvp", "40.5"}, "--cvp must be from -10 to 40 mmHg, not 40.5"},
    };
    for (const auto& [option, message] : cases) {
        for (const QString command : {"beats", "review"}) {
            SCOPED_TRACE((command + ' ' + option.join(' ')).toStdString());
            const ToolRun run = runExamtool(
                QStringList{command, kReal, "--rate", "1000", "-o", "/nonexistent/x.png"} + option);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    const ToolRun help = runExamtool(QStringList{"beats", "--help"});
    EXPECT_TRUE(help.out.contains("from -10 to 40 mmHg")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("a finite number above 0 Ohm")) << help.out.toStdString();
}

// --z0 1 gives a stroke volume of litres: computed, marked in the JSON, one warning a file.
TEST(ExamtoolCalibrationTest, ImplausibleResultsAreMarkedAndWarnedOncePerFile) {
    const ToolRun run =
        runExamtool({"beats", kReal, kReal, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "1"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString warning =
        kReal +
        ": warning: implausible results, check the calibration: Z0 outside 10-60 Ohm (--z0); "
        "stroke volume outside 20-250 ml; cardiac output outside 1-20 l/min";
    EXPECT_EQ(run.err.count(warning), 2) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 3) << run.err.toStdString();
    const QJsonObject summary =
        QJsonDocument::fromJson(run.out.split('\n')[0].toUtf8()).object()["summary"].toObject();
    EXPECT_GT(summary["sv_kubicek_ml"].toDouble(), 250.0);
    EXPECT_EQ(summary["implausible"].toObject()["sv_kubicek_ml"].toObject()["text"].toString(),
              "stroke volume outside 20-250 ml");
    const ToolRun plausible =
        runExamtool({"beats", kReal, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"});
    EXPECT_TRUE(plausible.err.isEmpty()) << plausible.err.toStdString();
}

// The sheet's rows stand for the options, file by file; what does not fit is told.
TEST(ExamtoolCalibrationTest, SheetCalibratesEachFileAndTellsWhatItLacks) {
    testing::TempFolder temp;
    const QString a = QString::fromStdString(temp.path("a.dat"));
    const QString b = QString::fromStdString(temp.path("b.dat"));
    ASSERT_TRUE(QFile::copy(kReal, a));
    ASSERT_TRUE(QFile::copy(kReal, b));
    const std::string sheet = temp.path("calibration.csv");
    std::ofstream(sheet) << "file,z0,icg_gain,height\r\na.dat,30,0.0005,180\r\nlost.dat,25,,\r\n";
    const ToolRun run = runExamtool({"beats", a, b, "--rate", "1000", "--calibration",
                                     QString::fromStdString(sheet), "--z0", "25"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("calibration.csv line 3: names no input: lost.dat"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(b + ": no row of " + QString::fromStdString(sheet) +
                                 " names it, which gives no icg_gain: it has no stroke volume"))
        << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["calibration"].toObject()["z0_ohm"].toDouble(), 30.0);
    EXPECT_EQ(first["calibration"].toObject()["height_cm"].toDouble(), 180.0);
    EXPECT_TRUE(first["summary"].toObject()["sv_kubicek_ml"].isDouble());
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(second["calibration"].toObject()["z0_ohm"].toDouble(), 25.0);
    EXPECT_EQ(second["calibration"].toObject()["height_cm"].toDouble(), 175.0);
    EXPECT_TRUE(second["summary"].toObject()["sv_kubicek_ml"].isNull());

    std::ofstream(sheet) << "file,z0\na.dat,25\nb.dat,twenty\n";
    const ToolRun bad = runExamtool(
        {"beats", a, b, "--rate", "1000", "--calibration", QString::fromStdString(sheet)});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("calibration.csv line 3: z0 \"twenty\" is no number"))
        << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
}

}  // namespace
}  // namespace examview
