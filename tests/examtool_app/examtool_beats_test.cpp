/*
 * Runs examtool on a real examination and checks its beat analysis from the outside: exit status,
 * stderr, the JSON lines on standard output and the two kinds of CSV file. The command lines meant
 * to be refused must end with status 2. The JSON line is the reference for the rest: the CSV tests
 * read their cells back and compare them with the JSON of the same run. The rate is 1000 Hz
 * wherever beats are computed, so a difference of sample numbers is also a time in milliseconds.
 * Tests that write files do so in a temporary folder, and the examination itself is only read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "csv_fields.h"
#include "examtool_runner.h"
#include "temp_folder.h"
#include "tool_files.h"

namespace examview {
namespace {

using testing::csvFields;
using testing::kUncalibratedWarning;
using testing::linesOf;
using testing::runExamtool;
using testing::ToolRun;

// At 1000 Hz this examination gives seven beats, all accepted; the sevens in the tests below come
// from it. Another file here would change them and the values expected of single beats.
const QString kReal = QStringLiteral(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");

// QJsonObject goes through its keys in sorted order, so a list compared with this result has to be
// in alphabetical order.
QStringList keysOf(const QJsonObject& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << it.key();
    return keys;
}

// The keys in the order the tool writes them (QJsonObject sorts, so read the text itself).
QStringList keysInOrder(const QString& line, const QStringList& candidates) {
    // Each key is paired with the place of its first appearance in the text, and sorting the pairs
    // puts the keys in the order written. The quotes and the colon are part of the search, so "b"
    // is not found inside "b_tangent". A name used again deeper in the line, as "beats" is in the
    // summary, counts where it comes first.
    QList<std::pair<int, QString>> found;
    for (const QString& key : candidates)
        found.append({line.indexOf('"' + key + "\":"), key});
    std::sort(found.begin(), found.end());
    QStringList keys;
    // A key not found has place -1, so it sorts to the front, and its label shows in the failed
    // comparison which one is absent.
    for (const auto& [at, key] : found)
        keys << (at < 0 ? "(missing) " + key : key);
    return keys;
}

// Standard output holds the JSON lines: the CSV rows cannot go there too.
TEST(ExamtoolBeatsTest, CsvToStandardOutputIsAUsageError) {
    const ToolRun run = runExamtool({"beats", kReal, "--rate", "1000", "--csv", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("--csv")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

// The option left out, the option without a value, text, zero, a negative number, values just
// outside the range at either end, and the two special words that a number parser may accept: each
// must be refused before any JSON is printed.
TEST(ExamtoolBeatsTest, MissingOrBadRateIsAUsageError) {
    const QList<QStringList> rates = {{},
                                      {"--rate"},
                                      {"--rate", "abc"},
                                      {"--rate", "0"},
                                      {"--rate", "-5"},
                                      {"--rate", "0.0009"},
                                      {"--rate", "1000001"},
                                      {"--rate", "nan"},
                                      {"--rate", "inf"}};
    // The first entry is an empty list, which leaves the command without --rate at all.
    for (const QStringList& rate : rates) {
        const ToolRun run = runExamtool(QStringList{"beats", kReal} + rate);
        EXPECT_EQ(run.status, 2) << rate.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--rate")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// The three commands take the same option, so each must refuse the name and give the full choice.
// "tangent" is close to the beats' own field b_tangent, yet it is no rule.
TEST(ExamtoolBeatsTest, AnUnknownBRuleIsAUsageErrorThatListsTheRules) {
    for (const char* command : {"beats", "review", "export"}) {
        const ToolRun run = runExamtool(
            {command, kReal, "--rate", "1000", "--b-rule", "tangent", "--csv", "x.csv"});
        EXPECT_EQ(run.status, 2) << command;
        // Each name is looked for by itself: a rule added later passes unnoticed here, while a
        // renamed or dropped one fails.
        for (const char* name : {"steep-onset", "upstroke", "drost2022", "debski1993", "lozano2007",
                                 "arbol2017-d2", "arbol2017-d3"}) {
            EXPECT_TRUE(run.err.contains(name)) << command << ": " << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// The rule chosen places B: by Lozano's regression R to B follows from R to C alone, and PEP
// runs from the Q-wave onset to that B.
TEST(ExamtoolBeatsTest, TheChosenBRulePlacesB) {
    const ToolRun run = runExamtool({"beats", kReal, "--rate", "1000", "--b-rule", "lozano2007"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray beats = QJsonDocument::fromJson(run.out.toUtf8()).object()["beats"].toArray();
    // Stops here if beats are missing, since the loop below would pass on an empty array without
    // checking anything.
    ASSERT_EQ(beats.size(), 7);
    for (const QJsonValue& value : beats) {
        const QJsonObject beat = value.toObject();
        // Sample numbers subtract to milliseconds only because the rate is 1000 Hz.
        const double rcMs = beat["c"].toInt() - beat["r"].toInt();
        // For an R to C of 183 ms the formula gives 225.64 - 107.16 - 31.59 = 86.89 ms. B lies on
        // a whole sample, so the time reported may be up to half a sample, 0.5 ms, away from the
        // formula.
        EXPECT_NEAR(beat["rb_ms"].toDouble(), 1.233 * rcMs - 0.0032 * rcMs * rcMs - 31.59, 0.5);
        // Compared exactly, as both marks are whole samples of 1 ms and no rounding comes in
        // between.
        EXPECT_EQ(beat["pep_ms"].toDouble(), beat["b"].toInt() - beat["q"].toInt());
        // The Q-wave onset lies 20-50 ms before R.
        EXPECT_GE(beat["r"].toInt() - beat["q"].toInt(), 20);
        EXPECT_LE(beat["r"].toInt() - beat["q"].toInt(), 50);
    }
}

// The missing file stands between two runs of the same examination. The outer lines must be equal
// and the middle one must be the failure, which checks both the order under three workers and that
// one file's result does not depend on its neighbours.
TEST(ExamtoolBeatsTest, OneLinePerFileInOrderWithTheBeatsAndTheSummary) {
    testing::TempFolder temp;
    const QString missing = QString::fromStdString(temp.path("missing.dat"));
    // Three files at once: the lines keep the order given.
    const ToolRun run = runExamtool({"beats", kReal, missing, kReal, "--rate", "1000", "--icg-gain",
                                     "0.0005", "--z0", "25", "--jobs", "3"});
    // One failed file is enough for status 1, though the lines of the other two are complete.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("missing.dat")) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], lines[2]);
    // The order is checked in the text itself, because it is lost once the line is parsed.
    EXPECT_EQ(keysInOrder(lines[0], {"file", "error", "rate_hz", "beats", "average", "summary"}),
              QStringList({"file", "error", "rate_hz", "beats", "average", "summary"}));

    const QJsonObject real = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(real["file"].toString(), kReal);
    EXPECT_TRUE(real["error"].isNull());
    EXPECT_EQ(real["rate_hz"].toDouble(), 1000.0);
    const QJsonArray beats = real["beats"].toArray();
    ASSERT_EQ(beats.size(), 7);
    const QJsonObject first = beats[0].toObject();
    EXPECT_EQ(first["r"].toInt(), 151);
    // The first beat has no R before it to measure from, so its interval is null; the second
    // beat's is 824 ms.
    EXPECT_TRUE(first["rr_ms"].isNull());
    EXPECT_TRUE(first["accepted"].toBool());
    EXPECT_TRUE(first["reasons"].toArray().isEmpty());
    const QJsonObject second = beats[1].toObject();
    EXPECT_EQ(second["rr_ms"].toDouble(), 824.0);
    // 60000 / 824 = 72.8155 /min, rounded to 0.01; 2353 counts x 0.0005 = 1.1765 Ohm/s to 0.001.
    EXPECT_EQ(second["dzdt_max"].toDouble(), 2353.0);
    EXPECT_EQ(second["hr_bpm"].toDouble(), 72.82);
    EXPECT_EQ(second["dzdt_max_ohm_s"].toDouble(), 1.177);
    // Only the presence of the keys is checked: a key whose value is null would pass as well.
    for (const char* key : {"q", "r", "b", "b_tangent", "c", "x", "rr_ms", "hr_bpm", "pep_ms",
                            "rb_ms", "lvet_ms", "dzdt_max", "accepted", "reasons"}) {
        EXPECT_TRUE(second.contains(key)) << key;
    }
    const QJsonObject average = real["average"].toObject();
    EXPECT_EQ(average["beats_used"].toInt(), 7);
    // In the average beat the marks are milliseconds from R, so Q is negative, while in the single
    // beats they are sample numbers within the recording.
    EXPECT_NEAR(average["c"].toDouble(), 183.0, 5.0);  // ms after R
    EXPECT_NEAR(average["q"].toDouble(), -30.0, 10.0);
    EXPECT_TRUE(real["summary"].toObject()["disagreements"].toArray().isEmpty());
    const QJsonObject summary = real["summary"].toObject();
    EXPECT_EQ(summary["beats"].toInt(), 7);
    EXPECT_EQ(summary["accepted"].toInt(), 7);
    // isDouble() is false for null, so each of these must really have been computed. The run gives
    // both the gain and Z0, without which several of them stay empty.
    for (const char* key :
         {"hr_bpm", "pep_ms", "lvet_ms", "dzdt_max", "sv_kubicek_ml", "sv_sramek_ml", "co_l_min",
          "bsa_m2", "ci_l_min_m2", "map_mmhg", "svr_dyn_s_cm5"}) {
        EXPECT_TRUE(summary[key].isDouble()) << key;
    }
    EXPECT_TRUE(summary["reasons"].toObject().isEmpty());
    EXPECT_TRUE(summary["implausible"].toObject().isEmpty());

    // A failed file's line still has its "beats", as an empty array, and its "summary", as null.
    // isNull() is false for an absent key, so the summary may not simply be left out.
    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(failed["error"].toString(), "File not found");
    EXPECT_TRUE(failed["beats"].toArray().isEmpty());
    EXPECT_TRUE(failed["summary"].isNull());
}

// One summary value that stays null, with the code and the English words of its reason. The words
// are those of the JSON, which does not name the option; only stderr adds it.
struct MissingCase {
    const char* key;
    const char* code;
    const char* text;
};

// Each empty value's reason as its code and its words; stderr says once per run what the
// calibration lacks, exactly that, and which option gives it.
TEST(ExamtoolBeatsTest, WithoutCalibrationTheHaemodynamicsSayWhatTheyNeed) {
    // The examination is given twice so that a warning repeated for each file would show in
    // stderr, which is compared whole.
    const ToolRun run = runExamtool({"beats", kReal, kReal, "--rate", "1000"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(),
              std::string(kUncalibratedWarning) + "examtool: 2 succeeded, 0 failed\n");
    const QJsonObject summary = QJsonDocument::fromJson(run.out.split('\n').front().toUtf8())
                                    .object()["summary"]
                                    .toObject();
    const QJsonObject reasons = summary["reasons"].toObject();
    // Kept in alphabetical order, because the list of keys is compared with keysOf() below. Values
    // that rest on the gain alone, on Z0 alone and on both each have their own code.
    const MissingCase expected[] = {
        {"ci_l_min_m2", "needs_icg_gain_and_z0", "no ICG gain and no Z0 given"},
        {"co_l_min", "needs_icg_gain_and_z0", "no ICG gain and no Z0 given"},
        {"dzdt_max_ohm_s", "needs_icg_gain", "no ICG gain given"},
        {"heather_ohm_s2", "needs_icg_gain", "no ICG gain given"},
        {"sv_kubicek_ml", "needs_icg_gain_and_z0", "no ICG gain and no Z0 given"},
        {"sv_sramek_ml", "needs_icg_gain_and_z0", "no ICG gain and no Z0 given"},
        {"svr_dyn_s_cm5", "needs_icg_gain_and_z0", "no ICG gain and no Z0 given"},
        {"tfc_per_kohm", "needs_z0", "no Z0 given"}};
    QStringList keys;
    for (const MissingCase& test : expected) {
        keys << test.key;
        EXPECT_TRUE(summary[test.key].isNull()) << test.key;
        const QJsonObject reason = reasons[test.key].toObject();
        EXPECT_EQ(reason["code"].toString().toStdString(), test.code) << test.key;
        EXPECT_EQ(reason["text"].toString().toStdString(), test.text) << test.key;
    }
    // Equality of the whole lists means that no further value has a reason: a value that newly
    // comes to lack something has to be added above.
    EXPECT_EQ(keysOf(reasons), keys);
    // Body surface and mean arterial pressure need neither the gain nor Z0, so they are there even
    // without calibration.
    EXPECT_TRUE(summary["bsa_m2"].isDouble());
    EXPECT_TRUE(summary["map_mmhg"].isDouble());

    // Z0 alone: only the gain is missing.
    const ToolRun z0 = runExamtool({"beats", kReal, "--rate", "1000", "--z0", "25"});
    ASSERT_EQ(z0.status, 0) << z0.err.toStdString();
    // A run on a single file ends without the line that counts successes and failures, so the
    // warning is all of stderr.
    EXPECT_EQ(z0.err.toStdString(),
              "examtool: warning: stroke volume not computed: no ICG gain given (--icg-gain)\n");
    const QJsonObject z0Reasons = QJsonDocument::fromJson(z0.out.toUtf8())
                                      .object()["summary"]
                                      .toObject()["reasons"]
                                      .toObject();
    // With Z0 given, the reason narrows from needing both to needing the gain.
    EXPECT_EQ(z0Reasons["sv_kubicek_ml"].toObject()["code"].toString(), "needs_icg_gain");
    EXPECT_EQ(z0Reasons["sv_kubicek_ml"].toObject()["text"].toString(), "no ICG gain given");
    // This value needs only Z0, so it is now computed and its reason is gone.
    EXPECT_FALSE(z0Reasons.contains("tfc_per_kohm"));
}

// The same path is given as input and as output. The test works on a copy, so that a tool that did
// overwrite its input would not destroy the sample shared by the other tests.
TEST(ExamtoolBeatsTest, CsvNeverOverwritesAnExamination) {
    testing::TempFolder temp;
    const QString exam = QString::fromStdString(temp.path("exam.dat"));
    ASSERT_TRUE(QFile::copy(kReal, exam));
    QFile real(kReal);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray before = real.readAll();
    const ToolRun run = runExamtool({"beats", exam, "--rate", "1000", "--csv", exam});
    // The clash is a usage error, status 2, and not the failure of one file.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("is the input file")) << run.err.toStdString();
    QFile after(exam);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The original's bytes stand for the copy's, as the copy was made from it just before the run.
    EXPECT_EQ(after.readAll(), before);
}

TEST(ExamtoolBeatsTest, CsvReadsBackAsTheBeatsOfEveryFile) {
    testing::TempFolder temp;
    // The comma and the quotes in the name force the writer to quote the cell and to double the
    // quotes within it; csvFields() undoes both.
    const QString odd = QString::fromStdString(temp.path("a, \"b\".dat"));
    ASSERT_TRUE(QFile::copy(kReal, odd));
    const QString csv = QString::fromStdString(temp.path("beats.csv"));
    const ToolRun run = runExamtool({"beats", kReal, odd, "--rate", "1000", "--icg-gain", "0.0005",
                                     "--z0", "25", "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList rows = linesOf(csv);
    // The header and seven beats for each of the two files: 15 rows.
    ASSERT_EQ(rows.size(), 1 + 2 * 7);
    const QStringList header = csvFields(rows[0]);
    EXPECT_EQ(header.first(), "file");
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    for (int f = 0; f < 2; ++f) {
        const QJsonArray beats =
            QJsonDocument::fromJson(lines[f].toUtf8()).object()["beats"].toArray();
        for (int i = 0; i < 7; ++i) {
            // Rows run file by file below the header: the second file's first beat, f = 1 and i =
            // 0, is row 8.
            const QStringList fields = csvFields(rows[1 + 7 * f + i]);
            ASSERT_EQ(fields.size(), header.size());
            EXPECT_EQ(fields[0], f == 0 ? kReal : odd);
            const QJsonObject beat = beats[i].toObject();
            // The column's name is also the beat's key in the JSON. Column 0 is left out because
            // the file's name belongs to the whole line and not to a beat.
            for (int column = 1; column < header.size(); ++column) {
                const QJsonValue value = beat[header[column]];
                const QString& cell = fields[column];
                SCOPED_TRACE(header[column].toStdString() + " of beat " + std::to_string(i));
                // What is null in the JSON must be an empty cell, not a zero or a word.
                if (value.isNull()) {
                    EXPECT_TRUE(cell.isEmpty());
                } else if (value.isBool()) {
                    EXPECT_EQ(cell, value.toBool() ? "true" : "false");
                } else if (value.isArray()) {
                    // For a list, only whether it is empty is compared, not how its entries are
                    // written in the cell.
                    EXPECT_EQ(cell.isEmpty(), value.toArray().isEmpty());
                } else {
                    // Rounded alike: the same number.
                    EXPECT_EQ(cell.toDouble(), value.toDouble()) << cell.toStdString();
                }
            }
        }
    }
}

// One row per examination, a failed one too, with the values of its JSON summary, their spread,
// the calibration it was computed with and why values are missing.
TEST(ExamtoolBeatsTest, SummaryCsvHasOneRowPerExamination) {
    testing::TempFolder temp;
    const QString missing = QString::fromStdString(temp.path("missing.dat"));
    const QString csv = QString::fromStdString(temp.path("summary.csv"));
    const ToolRun run = runExamtool({"beats", kReal, missing, "--rate", "1000", "--icg-gain",
                                     "0.0005", "--z0", "25", "--cvp", "4", "--summary-csv", csv});
    // The missing file makes the status 1, yet the table is written and has a row for it.
    EXPECT_EQ(run.status, 1);
    const QStringList rows = linesOf(csv);
    ASSERT_EQ(rows.size(), 3);
    const QStringList header = csvFields(rows[0]);
    const QStringList real = csvFields(rows[1]);
    const QStringList failed = csvFields(rows[2]);
    // Rows as long as the header are what lets the lookup below use a column's index on any row.
    ASSERT_EQ(real.size(), header.size());
    ASSERT_EQ(failed.size(), header.size());
    // Finds a cell by its column's name, so these checks do not depend on the order of the
    // columns. An unknown name gives a text that no cell is expected to hold, and the failure then
    // names the column.
    const auto at = [&](const QStringList& row, const char* column) {
        const int i = header.indexOf(column);
        return i < 0 ? QString("(no column %1)").arg(column) : row[i];
    };
    EXPECT_EQ(at(real, "file"), kReal);
    EXPECT_EQ(at(real, "error"), "");
    EXPECT_EQ(at(real, "patient"), "Образец 1_N");
    EXPECT_EQ(at(real, "date"), "02.03.2021");
    EXPECT_EQ(at(real, "rate_hz"), "1000");
    EXPECT_EQ(at(real, "beats_accepted"), "7");
    EXPECT_EQ(at(real, "beats_total"), "7");
    EXPECT_EQ(at(real, "z0_ohm"), "25");
    EXPECT_EQ(at(real, "icg_gain_ohm_s_per_count"), "0.0005");
    EXPECT_EQ(at(real, "cvp_mmhg"), "4");
    // The height is not on the command line: it comes from the examination, as does the electrode
    // distance checked further down.
    EXPECT_EQ(at(real, "height_cm"), "175");
    // Every column of numbers is its value in the JSON line: the summary's, its spread (sd_),
    // the calibration used.
    const QJsonObject line = QJsonDocument::fromJson(run.out.split('\n')[0].toUtf8()).object();
    const QJsonObject summary = line["summary"].toObject();
    const QJsonObject spreads = summary["sd"].toObject();
    const QJsonObject calibration = line["calibration"].toObject();
    // Counts the cells that held a number, since a table of empty cells beside null values would
    // otherwise pass the loop.
    int compared = 0;
    // The numbers are the columns between beats_total and reasons, so a column of text placed
    // between these two would break the comparison.
    for (int i = header.indexOf("beats_total") + 1; i < header.indexOf("reasons"); ++i) {
        const QString column = header[i];
        const QString name = column.startsWith("sd_") ? column.mid(3) : column;
        // Chooses the object that holds the column's value: sd_pep_ms is "pep_ms" among the
        // spreads, z0_ohm is found in the calibration, and the rest is looked up in the summary.
        const QJsonObject& of = column.startsWith("sd_")       ? spreads
                                : calibration.contains(column) ? calibration
                                                               : summary;
        SCOPED_TRACE(column.toStdString());
        // A spread may be absent from the JSON, and its cell must then be empty; any other column
        // has to have its key.
        ASSERT_TRUE(of.contains(name) || column.startsWith("sd_"));
        if (of[name].isNull() || of[name].isUndefined()) {
            EXPECT_EQ(real[i], "");
        } else {
            EXPECT_EQ(real[i].toDouble(), of[name].toDouble());
            ++compared;
        }
    }
    // The haemodynamics are calibrated: each has its median and its spread.
    for (const QString key : {"sv_kubicek_ml", "sv_sramek_ml", "co_l_min"}) {
        // Both columns must exist before their cells are read, as indexOf() gives -1 for a missing
        // one.
        ASSERT_TRUE(header.contains(key) && header.contains("sd_" + key)) << key.toStdString();
        EXPECT_NE(real[header.indexOf(key)], "") << key.toStdString();
        EXPECT_NE(real[header.indexOf("sd_" + key)], "") << key.toStdString();
    }
    // A lower bound rather than an exact count, so that new columns do not break the test.
    EXPECT_GT(compared, 25);
    EXPECT_EQ(at(real, "electrode_distance_cm"), "30");
    EXPECT_EQ(at(failed, "file"), missing);
    EXPECT_EQ(at(failed, "error"), "File not found");
    // A failed examination has empty values and no reasons for them; the error column alone says
    // why.
    EXPECT_EQ(at(failed, "sv_kubicek_ml"), "");
    EXPECT_EQ(at(failed, "reasons"), "");
}
}  // namespace
}  // namespace examview
