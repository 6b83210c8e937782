/*
 * Runs examtool on a real recording and checks how it takes calibration, from options such as --z0
 * and from a CSV sheet given with --calibration. A test first puts its inputs and sheet in place,
 * then calls runExamtool and reads the returned status, err and out. Status 0 goes with one JSON
 * object per input on out, in the order of the arguments; status 2 is a refused run whose reason
 * stands on err. A value in an input's own row wins over the option, and the option fills in for
 * an input whose row is missing or leaves the cell empty.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examtool_runner.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::runExamtool;
using testing::ToolRun;

// EXAMVIEW_BEATS_DATA_DIR has to be a string literal set by the build, since it is joined to the
// file name at compile time. The pipe test below names ea_1_n.dat in its sheet, so another
// recording here needs the same change there.
const QString kReal = QStringLiteral(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");

// What no calibration can hold is a usage error that says what is allowed, in beats and review.
TEST(ExamtoolCalibrationTest, ImpossibleValuesAreUsageErrorsWithTheAllowedRange) {
    // Each message is matched as a part of err. Zero is tried because the range is open there, and
    // -11 and 40.5 lie just outside the two ends of the --cvp range. The --icg-gain messages stop
    // before the value, so how such a number is printed back is left open.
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
        // Both commands get the same arguments, so the check of the values has to give the same
        // text in each.
        for (const QString command : {"beats", "review"}) {
            SCOPED_TRACE((command + ' ' + option.join(' ')).toStdString());
            // The output path lies in a folder that does not exist. The message expected is still
            // the one about the option, so the values must be checked before a failure to write
            // could be reported.
            const ToolRun run = runExamtool(
                QStringList{command, kReal, "--rate", "1000", "-o", "/nonexistent/x.png"} + option);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    // The help has to state the same limits as the errors, so a changed limit must be changed in
    // both texts.
    const ToolRun help = runExamtool(QStringList{"beats", "--help"});
    EXPECT_TRUE(help.out.contains("from -10 to 40 mmHg")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("a finite number above 0 Ohm")) << help.out.toStdString();
}

// --z0 1 gives a stroke volume of litres: computed, marked in the JSON, one warning a file.
TEST(ExamtoolCalibrationTest, ImplausibleResultsAreMarkedAndWarnedOncePerFile) {
    // The same recording is given twice: it counts as two inputs, and each has to bring its own
    // warning.
    const ToolRun run =
        runExamtool({"beats", kReal, kReal, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "1"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString warning =
        kReal +
        ": warning: implausible results, check the calibration: Z0 outside 10-60 Ohm (--z0); "
        "stroke volume outside 20-250 ml; cardiac output outside 1-20 l/min";
    // One warning per input, with its three findings joined by semicolons in a single line.
    EXPECT_EQ(run.err.count(warning), 2) << run.err.toStdString();
    // The two warnings and one further line. A warning for each beat would push this count up.
    EXPECT_EQ(run.err.count('\n'), 3) << run.err.toStdString();
    // The first line of out belongs to the first input; a document of both lines together would
    // not parse.
    const QJsonObject summary =
        QJsonDocument::fromJson(run.out.split('\n')[0].toUtf8()).object()["summary"].toObject();
    // The value is kept although it is implausible, and the mark beside it carries the same words
    // as the warning.
    EXPECT_GT(summary["sv_kubicek_ml"].toDouble(), 250.0);
    EXPECT_EQ(summary["implausible"].toObject()["sv_kubicek_ml"].toObject()["text"].toString(),
              "stroke volume outside 20-250 ml");
    // With 25 Ohm, inside 10-60, nothing at all may be written to err, so a plausible calibration
    // stays silent.
    const ToolRun plausible =
        runExamtool({"beats", kReal, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"});
    EXPECT_TRUE(plausible.err.isEmpty()) << plausible.err.toStdString();
}

// The sheet's rows stand for the options, file by file; what does not fit is told.
TEST(ExamtoolCalibrationTest, SheetCalibratesEachFileAndTellsWhatItLacks) {
    // The recording is copied under two names so that a sheet can name one input and leave out the
    // other.
    testing::TempFolder temp;
    const QString a = QString::fromStdString(temp.path("a.dat"));
    const QString b = QString::fromStdString(temp.path("b.dat"));
    ASSERT_TRUE(QFile::copy(kReal, a));
    ASSERT_TRUE(QFile::copy(kReal, b));
    const std::string sheet = temp.path("calibration.csv");
    // The stream is a temporary that is closed at the end of this statement, so the whole sheet is
    // on disk before the tool starts. The lines end in CR LF, and the row of lost.dat leaves two
    // cells empty.
    std::ofstream(sheet) << "file,z0,icg_gain,height\r\na.dat,30,0.0005,180\r\nlost.dat,25,,\r\n";
    // --z0 25 is given beside the sheet: it must lose to the 30 in the row of a.dat and still
    // serve b.dat, which has no row.
    const ToolRun run = runExamtool({"beats", a, b, "--rate", "1000", "--calibration",
                                     QString::fromStdString(sheet), "--z0", "25"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("calibration.csv line 3: names no input: lost.dat"))
        << run.err.toStdString();
    // Neither a row nor --icg-gain gives b.dat a gain, so its stroke volume cannot be computed.
    // That is told but does not fail the run.
    EXPECT_TRUE(run.err.contains(b + ": no row of " + QString::fromStdString(sheet) +
                                 " names it, which gives no icg_gain: it has no stroke volume"))
        << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Asserted, not expected, because both lines are indexed below.
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["calibration"].toObject()["z0_ohm"].toDouble(), 30.0);
    EXPECT_EQ(first["calibration"].toObject()["height_cm"].toDouble(), 180.0);
    EXPECT_TRUE(first["summary"].toObject()["sv_kubicek_ml"].isDouble());
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(second["calibration"].toObject()["z0_ohm"].toDouble(), 25.0);
    // No row or option gives b.dat a height, so 175 is what the tool falls back on.
    EXPECT_EQ(second["calibration"].toObject()["height_cm"].toDouble(), 175.0);
    // A stroke volume that cannot be computed is null, not 0, so it cannot be taken for a measured
    // value.
    EXPECT_TRUE(second["summary"].toObject()["sv_kubicek_ml"].isNull());

    std::ofstream(sheet) << "file,z0\na.dat,25\nb.dat,twenty\n";
    const ToolRun bad = runExamtool(
        {"beats", a, b, "--rate", "1000", "--calibration", QString::fromStdString(sheet)});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("calibration.csv line 3: z0 \"twenty\" is no number"))
        << bad.err.toStdString();
    // One bad cell refuses the whole run: even a.dat, whose row is good, gets no result.
    EXPECT_TRUE(bad.out.isEmpty());
}

// A sheet is read whole up to 16 MB, from a file or a pipe; a device, a larger file and a FIFO
// nobody writes to are refused, the FIFO after its wait, rather than filling the memory or
// waiting for ever.
TEST(ExamtoolCalibrationTest, ASheetComesFromAFileOrAPipeAndNothingElseHangsTheRun) {
    testing::TempFolder temp;
    const std::string fifo = temp.path("fifo.csv");
    // The test never opens the FIFO for writing, so a plain blocking open for reading would wait
    // without end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = temp.path("large.csv");
    std::ofstream(large) << "file,z0\n";
    // Growing the file fills it with zero bytes up to 16,777,217, one byte more than 16 MB,
    // without the test having to write them.
    std::filesystem::resize_file(large, (16u << 20) + 1);
    // Three ways a read could go wrong: /dev/zero never ends, the large file goes past the limit,
    // and the FIFO never begins.
    const std::pair<std::string, std::string> refused[] = {
        {"/dev/zero", "cannot read the calibration sheet /dev/zero: a device, not a file"},
        {large, "cannot read the calibration sheet " + large +
                    ": larger than the 16 MB a calibration sheet may hold"},
        {fifo,
         "cannot read the calibration sheet " + fifo + ": a FIFO that nobody wrote to within 10 s"},
    };
    // The FIFO round has to sit out the 10 s that its message speaks of, so this test is slow even
    // when it passes.
    for (const auto& [sheet, message] : refused) {
        const ToolRun run = runExamtool(std::vector<std::string>{
            "beats", kReal.toStdString(), "--rate", "1000", "--calibration", sheet});
        EXPECT_EQ(run.status, 2) << sheet;
        EXPECT_TRUE(run.err.contains(QString::fromStdString(message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }

    // As bash's <(...) hands it: /dev/fd/N, its writer gone, what it wrote in the pipe.
    const std::string text = "file,z0\nea_1_n.dat,30\n";
    // ends[0] is the end to read from and ends[1] the end to write to.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The few bytes fit into the pipe's buffer, so the write returns although nobody is reading
    // yet.
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    // The write end is closed by now, or the reader would never see the end of the sheet. The read
    // end has to stay open until the run is over, because /dev/fd/N names a descriptor that the
    // tool inherits under the same number.
    const ToolRun piped = runExamtool(
        std::vector<std::string>{"beats", kReal.toStdString(), "--rate", "1000", "--calibration",
                                 "/dev/fd/" + std::to_string(ends[0])});
    ::close(ends[0]);
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    // The row holds only the bare name ea_1_n.dat while the input is given with its folder, so the
    // match goes by the file name here.
    EXPECT_EQ(QJsonDocument::fromJson(piped.out.toUtf8())
                  .object()["calibration"]
                  .toObject()["z0_ohm"]
                  .toDouble(),
              30.0);
}

// The JSON object of each line of `out`.
std::vector<QJsonObject> jsonLines(const QString& out) {
    std::vector<QJsonObject> objects;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        // A line that is no JSON object gives an empty object and is not dropped, so the size of
        // the result still counts the lines that are not empty.
        objects.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    }
    return objects;
}

// Sheets as spreadsheets save them calibrate a file of a Cyrillic name; a sheet's mistake is told
// in its own words whatever its encoding, and a folder is no sheet.
TEST(ExamtoolCalibrationTest, SheetsAreReadInTheEncodingsOfSpreadsheets) {
    testing::TempFolder temp;
    const std::string exam = temp.path("иванов.dat");
    ASSERT_TRUE(QFile::copy(kReal, QString::fromStdString(exam)));
    const std::string sheet = temp.path("sheet.csv");
    // "file;z0\r\nиванов.dat;30,5\r\n" in UTF-16 LE, and the same in code page 1251.
    std::string utf16 = "\xFF\xFE";
    // Each unit goes out low byte first, after the mark FF FE: the letter и, U+0438, becomes 38
    // 04. The cells are parted by tabs in this sheet. Plain letters leave a zero byte, so the text
    // must be kept with its length and never passed on as a C string.
    for (const char16_t unit : std::u16string(u"file\tz0\r\nиванов.dat\t30,5\r\n")) {
        utf16 += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    }
    // In order: UTF-16 with its mark, code page 1251 with semicolons, UTF-8 with tabs, and UTF-16
    // whose two mark bytes are cut off, which is read with the encoding named by an option.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {utf16, {}},
        {"file;z0\r\n\xE8\xE2\xE0\xED\xEE\xE2.dat;30,5\r\n", {}},
        {"file\tz0\nиванов.dat\t30,5\n", {}},
        {utf16.substr(2), {"--sheet-encoding", "utf-16"}},
    };
    for (const auto& [bytes, options] : cases) {
        SCOPED_TRACE(bytes);
        // Every round writes over the same sheet, so only the bytes and the extra options differ
        // between rounds.
        testing::writeBytes(sheet, bytes);
        std::vector<std::string> arguments = {"beats",         exam, "--rate", "1000",
                                              "--calibration", sheet};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolRun run = runExamtool(arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<QJsonObject> lines = jsonLines(run.out);
        ASSERT_EQ(lines.size(), 1u);
        // The decimal comma of 30,5 is read as a point. The row can only match if the Cyrillic
        // file name was decoded properly too.
        EXPECT_EQ(lines[0]["calibration"].toObject()["z0_ohm"].toDouble(), 30.5);
    }

    // The other byte order: the mark is FE FF and the high byte comes first.
    std::string wrong = "\xFE\xFF";
    for (const char16_t unit : std::u16string(u"file,имя\n")) {
        wrong += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    }
    testing::writeBytes(sheet, wrong);
    const ToolRun bad = runExamtool({"beats", exam, "--rate", "1000", "--calibration", sheet});
    EXPECT_EQ(bad.status, 2);
    // The column name is expected in UTF-8, although the sheet holds it in UTF-16.
    EXPECT_TRUE(bad.err.contains(QString::fromStdString(sheet + " line 1: unknown column \"имя\"")))
        << bad.err.toStdString();

    const ToolRun folder =
        runExamtool({"beats", exam, "--rate", "1000", "--calibration", temp.folder().string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_TRUE(folder.err.contains(
        QString::fromStdString(temp.folder().string() + " is a folder, not a sheet")))
        << folder.err.toStdString();
    // The sheet on disk is still the one refused above, so the message has to name the option to
    // show that the encoding was the reason.
    const ToolRun encoding = runExamtool(
        {"beats", exam, "--rate", "1000", "--calibration", sheet, "--sheet-encoding", "koi8-r"});
    EXPECT_EQ(encoding.status, 2);
    EXPECT_TRUE(encoding.err.contains("--sheet-encoding")) << encoding.err.toStdString();
}

// An input spelled otherwise than its row takes its own row, not the row of another patient's
// file of the same name; the rows that name no input are counted, five of them named.
TEST(ExamtoolCalibrationTest, AnInputTakesTheRowOfItsOwnFile) {
    testing::TempFolder temp;
    std::filesystem::create_directories(temp.folder() / "archive");
    const std::string archived = temp.path("archive/x.dat");
    ASSERT_TRUE(QFile::copy(kReal, QString::fromStdString(archived)));
    const std::string sheet = temp.path("sheet.csv");
    // Two rows could fit an input called x.dat: the first by its full path, with 31, the second by
    // the bare name, with 25.
    std::string text = "file,icg_gain,z0\n" + archived + ",0.0005,31\nx.dat,0.0005,25\n";
    for (int i = 0; i < 100000; ++i) {
        text += "lost" + std::to_string(i) + ".dat,0.0005,25\n";
    }
    testing::writeBytes(sheet, text);
    // The extra ./ makes the input differ from the path in its row as text, so the two have to be
    // compared as paths.
    const ToolRun run = runExamtool(
        {"beats", temp.path("./archive/x.dat"), "--rate", "1000", "--calibration", sheet});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<QJsonObject> lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["calibration"].toObject()["z0_ohm"].toDouble(), 31.0);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.left(2000).toStdString();
    // The bare x.dat row counts as unused because the input took the row of its full path: 1 +
    // 100000 = 100001 rows, of which 5 are named and 99996 are left.
    EXPECT_TRUE(run.err.contains(QString::fromStdString(
        sheet +
        ": 100001 rows name no input: line 3 x.dat, line 4 lost0.dat, line 5 lost1.dat, "
        "line 6 lost2.dat, line 7 lost3.dat, and 99996 more")))
        << run.err.left(2000).toStdString();
}

// The sheet's rate stands for --rate for its file; without --rate every input needs one.
TEST(ExamtoolCalibrationTest, TheSheetsRateStandsForTheRate) {
    testing::TempFolder temp;
    const std::string a = temp.path("a.dat");
    const std::string b = temp.path("b.dat");
    ASSERT_TRUE(QFile::copy(kReal, QString::fromStdString(a)));
    ASSERT_TRUE(QFile::copy(kReal, QString::fromStdString(b)));
    const std::string sheet = temp.path("sheet.csv");
    // The row of b.dat is there but its rate is empty, which has to count as no rate given.
    testing::writeBytes(sheet, "file,rate\na.dat,500\nb.dat,\n");
    // The two inputs run at different rates with a summary table asked for, and that is no error.
    const ToolRun given = runExamtool({"beats", a, b, "--rate", "1000", "--calibration", sheet,
                                       "--summary-csv", temp.path("summary.csv")});
    EXPECT_EQ(given.status, 0) << given.err.toStdString();
    const std::vector<QJsonObject> lines = jsonLines(given.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["rate_hz"].toDouble(), 500.0);
    EXPECT_EQ(lines[1]["rate_hz"].toDouble(), 1000.0);
    const ToolRun atOwnRate = runExamtool({"beats", a, "--rate", "500"});
    // The same summary as with --rate 500 shows that the rate of the sheet enters the analysis
    // itself and not just the rate_hz field.
    EXPECT_EQ(jsonLines(atOwnRate.out).at(0)["summary"], lines[0]["summary"]);

    // The sheet alone is enough here, because b.dat, whose rate is empty, is not among the inputs.
    const ToolRun sheetOnly = runExamtool({"beats", a, "--calibration", sheet});
    EXPECT_EQ(sheetOnly.status, 0) << sheetOnly.err.toStdString();
    EXPECT_EQ(jsonLines(sheetOnly.out).at(0)["rate_hz"].toDouble(), 500.0);
    for (const QString command : {"beats", "review"}) {
        const ToolRun lacking = runExamtool(
            {command, QString::fromStdString(a), QString::fromStdString(b), "--calibration",
             QString::fromStdString(sheet), "-o", QString::fromStdString(temp.path("out.pdf"))});
        EXPECT_EQ(lacking.status, 2);
        EXPECT_TRUE(lacking.err.contains(QString::fromStdString(
            "--rate is required unless the calibration sheet gives every input a rate: its row "
            "(line 3) gives " +
            b + " none")))
            << lacking.err.toStdString();
        EXPECT_TRUE(lacking.out.isEmpty());
    }
    // With neither a sheet nor the option there is no rate to fall back on.
    const ToolRun none = runExamtool({"beats", a});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.contains("--rate is required")) << none.err.toStdString();
}

}  // namespace
}  // namespace examview
