/*
 * Checks how examtool applies a user's corrections of beat points, kept in a JSON file beside the
 * examination or named with --corrections. The fixture analyses a fresh copy of a real recording
 * before any corrections exist and keeps those beats in m_found. A test then builds a corrections
 * file from these points, runs the tool again and compares the new result with the old one. Status
 * 1 is an input that failed, status 2 a usage error, and mere mismatches leave status 0 with
 * warnings on err.
 */
#include <gtest/gtest.h>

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

using testing::kUncalibratedWarning;
using testing::runExamtool;
using testing::ToolRun;

const QString kReal = QStringLiteral(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The temporary stream is closed when the statement ends, so the tool
// finds the complete text.
void writeText(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Takes the whole of out as one document, so it serves runs with a single input. What does not
// parse gives an empty object, whose fields then read as 0, false or null.
QJsonObject beatsLine(const ToolRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// The text stops inside the open "beats" list, and the caller adds the entries and the closing
// brackets: head() + {"r":151,"c":200} + ]} is a complete file. The rate is pasted in without
// quotes, so it has to be the text of a JSON number.
std::string head(const char* rate = "1000", const char* rule = "steep-onset") {
    return std::string(R"({"format":"examview beat corrections","version":1,"rate_hz":)") + rate +
           R"(,"b_rule":")" + rule + R"(","beats":[)";
}

// An examination in a folder of its own, with the beats as found (R 151, 975, ... at 1000 Hz).
class ExamtoolCorrectionsTest : public ::testing::Test {
  protected:
    // The tool finds exam.beats.json by itself when it is given exam.dat. That file is not written
    // yet when the constructor runs the analysis, so m_found holds the beats without corrections.
    ExamtoolCorrectionsTest()
        : m_exam(QString::fromStdString(m_temp.path("exam.dat"))),
          m_corrections(QString::fromStdString(m_temp.path("exam.beats.json"))) {
        QFile::copy(kReal, m_exam);
        m_found = beatsLine(runExamtool({"beats", m_exam, "--rate", "1000"}))["beats"].toArray();
    }

    // An index past the end gives an empty object, so its points would read as 0.
    QJsonObject found(int i) const { return m_found[i].toObject(); }

    // Has to stay the first member: members are built in the order they are declared, and both
    // paths below are made from this folder.
    testing::TempFolder m_temp;
    QString m_exam;
    QString m_corrections;
    QJsonArray m_found;
};

// Takes one beat through the JSON, the CSV and the run without corrections, and makes sure that
// nothing else has changed.
TEST_F(ExamtoolCorrectionsTest, ACorrectedBBesideTheExaminationMovesItsPepByTheDrag) {
    ASSERT_EQ(m_found.size(), 7);
    const int r = found(2)["r"].toInt();
    const int b = found(2)["b"].toInt();
    // Points are sample numbers counted from the start of the recording. The user and time keys
    // are known ones, since no warning about them is expected below.
    writeText(m_corrections, head() + R"({"r":)" + std::to_string(r) + R"(,"b":)" +
                                 std::to_string(b + 12) +
                                 R"(,"user":"anna","time":"2026-12-25T04:20:00Z"}]})");
    // Read before the run, to show at the end that the examination itself is not written to.
    const QByteArray exam = bytesOf(m_exam);
    const QString csv = QString::fromStdString(m_temp.path("beats.csv"));

    const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000", "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // An exact match: the corrections add no line of their own to err when everything fits.
    EXPECT_EQ(run.err.toStdString(), kUncalibratedWarning);
    const QJsonObject line = beatsLine(run);
    EXPECT_EQ(line["corrections"].toObject()["file"].toString(), m_corrections);
    EXPECT_TRUE(line["corrections"].toObject()["warnings"].toArray().isEmpty());
    const QJsonArray beats = line["beats"].toArray();
    ASSERT_EQ(beats.size(), 7);
    const QJsonObject corrected = beats[2].toObject();
    EXPECT_EQ(corrected["b"].toInt(), b + 12);
    // At 1000 Hz the 12 samples are 12 ms. B ends the PEP and begins the LVET, so moving it later
    // lengthens the one and shortens the other by the same amount.
    EXPECT_EQ(corrected["pep_ms"].toDouble(), found(2)["pep_ms"].toDouble() + 12.0);
    EXPECT_EQ(corrected["lvet_ms"].toDouble(), found(2)["lvet_ms"].toDouble() - 12.0);
    EXPECT_EQ(corrected["corrected"].toArray(), QJsonArray({"b"}));
    // The other six beats have to be equal in every field, so a correction does not spill over to
    // its neighbours.
    for (int i : {0, 1, 3, 4, 5, 6}) {
        EXPECT_EQ(beats[i].toObject(), found(i)) << i;
    }
    // Row 0 is the header, so beat i stands in row i + 1: rows[3] is the corrected beat 2 and
    // rows[2] the untouched beat 1.
    const QList<QByteArray> rows = bytesOf(csv).split('\n');
    ASSERT_GE(rows.size(), 4);
    EXPECT_TRUE(rows[0].endsWith(",reasons,corrected,doubt"));
    // A B the user placed is no estimate to doubt.
    EXPECT_TRUE(rows[3].endsWith(",\"\",\"b\",")) << rows[3].toStdString();
    // An untouched beat has empty reasons and corrected cells, and its doubt is a number that
    // begins with 0.
    EXPECT_TRUE(rows[2].contains(",\"\",\"\",0.")) << rows[2].toStdString();
    // The same beat had a doubt in the first analysis, so it is the correction that clears it.
    EXPECT_TRUE(corrected["doubt"].isNull());
    EXPECT_TRUE(found(2)["doubt"].isDouble());
    EXPECT_EQ(bytesOf(m_exam), exam);

    // The corrections file is still in place here, and none has to keep it from being read.
    const ToolRun none = runExamtool({"beats", m_exam, "--rate", "1000", "--corrections", "none"});
    ASSERT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_TRUE(beatsLine(none)["corrections"].isNull());
    EXPECT_EQ(beatsLine(none)["beats"].toArray(), m_found);
}

TEST_F(ExamtoolCorrectionsTest, TheCorrectedAveragedBeatGivesItsPepAndLvet) {
    // The list of beats is closed empty, so only the averaged beat is corrected.
    writeText(m_corrections, head() + R"(],"average":{"b":90,"x":400}})");
    const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject average = beatsLine(run)["average"].toObject();
    EXPECT_EQ(average["b"].toDouble(), 90.0);  // ms after R: a sample is 1 ms
    EXPECT_EQ(average["x"].toDouble(), 400.0);
    // From the two corrected points: 400 - 90 = 310 ms.
    EXPECT_EQ(average["lvet_ms"].toDouble(), 310.0);
    // Q is not corrected, so the PEP runs from the Q that the tool found to the B that the user
    // placed.
    EXPECT_EQ(average["pep_ms"].toDouble(), 90.0 - average["q"].toDouble());
    EXPECT_EQ(average["corrected"].toArray(), QJsonArray({"b", "x"}));
    // The beats keep their own points.
    EXPECT_EQ(beatsLine(run)["beats"].toArray(), m_found);
}

TEST_F(ExamtoolCorrectionsTest, ExportAndReviewFollowTheCorrectionsToo) {
    const int r = found(1)["r"].toInt();
    // The X of beat 1 is moved five samples earlier, so the number looked for in the export
    // differs from the one found.
    const int x = found(1)["x"].toInt() - 5;
    writeText(m_corrections,
              head() + R"({"r":)" + std::to_string(r) + R"(,"x":)" + std::to_string(x) + "}]}");
    const QString csv = QString::fromStdString(m_temp.path("out.csv"));
    const ToolRun exported = runExamtool({"export", m_exam, "--rate", "1000", "--csv", csv});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // The name of the markers file comes from that of the CSV: out.csv gives out-markers.csv.
    const QByteArray markers = bytesOf(QString::fromStdString(m_temp.path("out-markers.csv")));
    // The comma after the number keeps a longer number with the same first digits from matching.
    EXPECT_TRUE(markers.contains(QByteArray("X (corrected),") + QByteArray::number(x) + ","))
        << markers.toStdString();
    // One point was corrected, so one marker may say so.
    EXPECT_EQ(markers.count("(corrected)"), 1);

    const QString page = QString::fromStdString(m_temp.path("page.png"));
    const ToolRun reviewed = runExamtool({"review", m_exam, "--rate", "1000", "-o", page});
    EXPECT_EQ(reviewed.status, 0) << reviewed.err.toStdString();
    const QString plain = QString::fromStdString(m_temp.path("plain.png"));
    // The same page without the corrections. Nothing else differs between the two calls but the
    // output name, so a difference in the images comes from the corrections.
    runExamtool({"review", m_exam, "--rate", "1000", "--corrections", "none", "-o", plain});
    EXPECT_NE(bytesOf(page), bytesOf(plain));
}

TEST_F(ExamtoolCorrectionsTest, EachMismatchIsAWarningAndTheRunSucceeds) {
    const int r = found(3)["r"].toInt();
    // Four mismatches in one file: another rate, another B rule, an unknown key, and an entry at R
    // 17, where no beat was found.
    writeText(m_corrections, head("500", "tangent") + R"({"r":)" + std::to_string(r) +
                                 R"(,"set_aside":true},{"r":17,"b":40,"mood":"x"}]})");
    const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::string warning =
        "examtool: " + m_exam.toStdString() + ": warning: " + m_corrections.toStdString() + ": ";
    // The whole of err is compared, so the order of the warnings is fixed too: first the unknown
    // key, then the rate, the rule and the missing beat. beats[1] counts from 0 and is the second
    // entry, the one at R 17.
    EXPECT_EQ(run.err.toStdString(),
              kUncalibratedWarning + warning + "beats[1]: unknown key \"mood\" ignored\n" +
                  warning +
                  "the corrections were made at 500 Hz, the analysis runs at 1000 Hz: their "
                  "points are applied to the same samples\n" +
                  warning +
                  "the corrections were made for the B rule \"tangent\", the analysis uses "
                  "\"steep-onset\": they are applied as they stand\n" +
                  warning +
                  "no beat is found at R 17 any more: its corrections (b 40) are not applied\n");
    const QJsonObject line = beatsLine(run);
    EXPECT_EQ(line["corrections"].toObject()["warnings"].toArray().size(), 4);
    // The entry for beat 3 is applied although the rate and the rule differ.
    const QJsonObject aside = line["beats"].toArray()[3].toObject();
    EXPECT_FALSE(aside["accepted"].toBool());
    EXPECT_EQ(aside["reasons"].toArray(),
              QJsonArray({QJsonObject{{"code", "set_aside"}, {"text", "set aside by the user"}}}));
    // Seven beats less the one set aside. The entry at R 17 belongs to no beat and takes none
    // away.
    EXPECT_EQ(line["summary"].toObject()["accepted"].toInt(), 6);
}

TEST_F(ExamtoolCorrectionsTest, ABadCorrectionsFileFailsThatFileAndLeavesTheExaminationAlone) {
    const QByteArray exam = bytesOf(m_exam);
    // The text breaks off where the value of b should follow, like a file that was only partly
    // written.
    writeText(m_corrections, head() + R"({"r":151,"b":)");
    const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              kUncalibratedWarning + ("examtool: " + m_exam.toStdString()) + ": " +
                  m_corrections.toStdString() +
                  ": not valid JSON: ends before the text is complete (--corrections none "
                  "analyses without it)\n");
    // The tool does not fall back on the uncorrected beats, which could pass for corrected ones.
    EXPECT_TRUE(beatsLine(run)["beats"].toArray().isEmpty());
    EXPECT_EQ(bytesOf(m_exam), exam);
    // The way out that the message offers has to work while the broken file is still there.
    EXPECT_EQ(runExamtool({"beats", m_exam, "--rate", "1000", "--corrections", "none"}).status, 0);
}

// What cannot be corrections is an error of that input that names the file, not "none".
TEST_F(ExamtoolCorrectionsTest, ALinkToNothingOrAKeyGivenTwiceFailsThatFileNamingIt) {
    const std::string path = m_corrections.toStdString();
    const std::string gone = m_temp.path("gone.beats.json");
    const int r = found(2)["r"].toInt();
    // A correction that is valid by itself, so in the case with two lists only the repeated key
    // can be the reason for the refusal.
    const std::string oneBeat = R"({"r":)" + std::to_string(r) + R"(,"set_aside":true})";
    // A parser that lets the last key win would take the empty second list and lose the correction
    // without a word, and with two r keys it would have to pick one of two beats.
    const struct {
        const char* name;
        std::string text;  // empty: the file is a link to nothing
        std::string message;
    } cases[] = {
        {"link", "", path + ": a link to " + gone + ", which is not there"},
        {"beats twice", head() + oneBeat + R"(],"beats":[]})",
         path + ": the key \"beats\" twice in one object, not a corrections file"},
        {"r twice", head() + R"({"r":1,"r":)" + std::to_string(r) + R"(,"set_aside":true}]})",
         path + ": the key \"r\" twice in one object, not a corrections file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not what it points to. If it stayed, the next round would write
        // through it and create the missing target. In the first round there is nothing to remove,
        // which is no error.
        std::filesystem::remove(path);
        if (c.text.empty()) {
            // The target is never created. No file at all beside the examination is fine, but a
            // link that leads nowhere is an error.
            std::filesystem::create_symlink(gone, path);
        } else {
            writeText(m_corrections, c.text);
        }
        const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.toStdString(),
                  kUncalibratedWarning + ("examtool: " + m_exam.toStdString()) + ": " + c.message +
                      " (--corrections none analyses without it)\n");
        EXPECT_TRUE(beatsLine(run)["beats"].toArray().isEmpty());
    }
}

TEST_F(ExamtoolCorrectionsTest, QMovedAfterBOnEveryBeatSetsEachAsideAndSaysSo) {
    std::string beats;
    // One entry per beat, with a comma before all but the first. Each Q is put ten samples after
    // the B of its beat, where no Q can be.
    for (int i = 0; i < m_found.size(); ++i) {
        beats += (i == 0 ? "" : ",") + std::string(R"({"r":)") +
                 std::to_string(found(i)["r"].toInt()) + R"(,"q":)" +
                 std::to_string(found(i)["b"].toInt() + 10) + "}";
    }
    writeText(m_corrections, head() + beats + "]}");
    const ToolRun run = runExamtool({"beats", m_exam, "--rate", "1000"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // One warning for each of the seven beats.
    EXPECT_EQ(run.err.count("the corrections contradict the order of its points"), 7)
        << run.err.toStdString();
    // %1 stands twice in the text, and the first arg call fills both places with R; the second
    // call fills %2 with the Q.
    EXPECT_TRUE(run.err.contains(QString("the beat at R %1: the corrections contradict the order "
                                         "of its points (q %2 after r %1): it is set aside\n")
                                     .arg(found(0)["r"].toInt())
                                     .arg(found(0)["b"].toInt() + 10)))
        << run.err.toStdString();
    const QJsonObject line = beatsLine(run);
    for (const QJsonValue beat : line["beats"].toArray()) {
        EXPECT_FALSE(beat.toObject()["accepted"].toBool());
        // Only the first reason is fixed, so a beat may carry others after it.
        EXPECT_EQ(
            beat.toObject()["reasons"].toArray().first(),
            QJsonObject({{"code", "corrections_contradict"}, {"text", "corrections contradict"}}));
    }
    // With no accepted beat there is nothing to average, so the PEP is null and not 0, and the run
    // still succeeds.
    EXPECT_TRUE(line["summary"].toObject()["pep_ms"].isNull());
    EXPECT_EQ(line["summary"].toObject()["accepted"].toInt(), 0);
}

// A pipe, as bash's <(...) gives it, holds corrections as a file does.
TEST_F(ExamtoolCorrectionsTest, CorrectionsComeThroughAPipeToo) {
    const int r = found(0)["r"].toInt();
    const std::string text = head() + R"({"r":)" + std::to_string(r) + R"(,"c":200}]})";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The text is short enough for the pipe's buffer, so the write does not wait for a reader.
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    // The write end is closed before the run so that the tool meets the end of the text, and the
    // read end only after it, since the tool opens that descriptor by its number.
    const ToolRun run = runExamtool(std::vector<std::string>{"beats", m_exam.toStdString(),
                                                             "--rate", "1000", "--corrections",
                                                             "/dev/fd/" + std::to_string(ends[0])});
    ::close(ends[0]);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // C is a sample number of the recording like B: with the first R at 151, it lies 49 samples
    // later.
    EXPECT_EQ(beatsLine(run)["beats"].toArray()[0].toObject()["c"].toInt(), 200);
}

// The address space limits of ulimit -v cannot be set under AddressSanitizer, which reserves
// terabytes for its shadow memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif

// 16 MB of "[" would nest 16 million levels: refused as the parse meets the 65th, in little
// memory.
TEST_F(ExamtoolCorrectionsTest, AFileOfBracketsIsRefusedWithinAFewHundredMegabytes) {
    if (!kAddressSpaceLimited) {
        GTEST_SKIP() << "an address space limit cannot be set under a sanitizer";
    }
    // 16,777,216 brackets. The error expected is about depth, so a file of exactly this size is
    // not refused for its size.
    writeText(m_corrections, std::string(16u << 20, '['));
    testing::ToolIo limited;
    // 300 MB in bytes. The message must still be the one about the 64 levels, so the parser has to
    // stop by its own count and not because memory ran out.
    limited.addressSpaceLimit = rlim_t{300} << 20;
    const ToolRun run = runExamtool(
        std::vector<std::string>{"beats", m_exam.toStdString(), "--rate", "1000"}, limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), kUncalibratedWarning + ("examtool: " + m_exam.toStdString()) +
                                         ": " + m_corrections.toStdString() +
                                         ": nested deeper than 64 levels, not a corrections "
                                         "file (--corrections none analyses without it)\n");
}

TEST_F(ExamtoolCorrectionsTest, ANamedFileServesOneInputOnly) {
    // The name is not one the tool would look for beside exam.dat, so the corrections can only
    // come in through the option.
    const QString elsewhere = QString::fromStdString(m_temp.path("chosen.json"));
    const int r = found(0)["r"].toInt();
    writeText(elsewhere, head() + R"({"r":)" + std::to_string(r) + R"(,"c":200}]})");
    const ToolRun run =
        runExamtool({"beats", m_exam, "--rate", "1000", "--corrections", elsewhere});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(beatsLine(run)["beats"].toArray()[0].toObject()["c"].toInt(), 200);

    // The same examination twice still counts as two inputs, and the run is refused as a usage
    // error.
    const ToolRun two =
        runExamtool({"beats", m_exam, m_exam, "--rate", "1000", "--corrections", elsewhere});
    EXPECT_EQ(two.status, 2);
    EXPECT_TRUE(two.err.contains("--corrections FILE takes one input")) << two.err.toStdString();

    // A file asked for by name has to exist, whereas a missing exam.beats.json just means that
    // there are no corrections. This is a failure of the input, so the status is 1 and not 2.
    const ToolRun missing = runExamtool({"beats", m_exam, "--rate", "1000", "--corrections",
                                         QString::fromStdString(m_temp.path("no.json"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("no.json: no such corrections file"))
        << missing.err.toStdString();
}

}  // namespace
}  // namespace examview
