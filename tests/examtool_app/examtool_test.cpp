/*
 * Drives the built examtool from outside through its analyze, render, report and export commands.
 * Inputs are the sample examinations or records crafted with RecordBuilder in the fixture's
 * temporary folder; results are compared with golden lines, parsed as JSON, or read back from the
 * exported files, the EDF ones through EDFlib. Samples count from 1, so sample n lies at (n - 1) /
 * rate seconds, which the expected times of markers and rows build on. The last test goes through
 * the command line's errors in a table of arguments, exit status and message.
 */
#include <edflib.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "examtool_runner.h"
#include "examview/version.h"
#include "record_builder.h"
#include "temp_folder.h"
#include "tool_files.h"
#include "tool_folder_test.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::linesOf;
using testing::readText;
using testing::RecordBuilder;
using testing::runExamtool;
using testing::ToolRun;

// Adds nothing to the shared fixture; it gives these tests a group name of their own.
class ExamtoolTest : public testing::ToolFolderTest {};

// The line of analyze for a file, without its "file" field, which names a temporary folder.
QString withoutFile(const QString& line) {
    // Parsing and printing again sorts the keys and drops spaces, so callers can search for text
    // such as "m_peak_table":[1, without regard to how the tool laid out the line. A line that is
    // no JSON object comes back as {}.
    QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    object.remove("file");
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

TEST_F(ExamtoolTest, AnalyzeTheSamplesAsTheGoldenLines) {
    // Run in the samples folder, so that the file names are as given there.
    QProcess process;
    // The golden lines hold the bare file names, so the tool has to start in the samples folder,
    // which is why this test uses QProcess itself and not runExamtool().
    process.setWorkingDirectory(EXAMVIEW_SAMPLES_DIR);
    process.start(EXAMTOOL_PATH, {"analyze", "ivanov.dat", "petrova.dat"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              readText(EXAMVIEW_GOLDEN_DIR "/samples.jsonl"));
}

TEST_F(ExamtoolTest, AnalyzeCraftedFilesEachAsInAFreshWindow) {
    // Many M peaks (every other sample from 2 on), then one peak only: the second file's table
    // does not keep the first file's entries.
    RecordBuilder many;
    for (int k = 2; k <= 7000; k += 2) {
        many.sample(2, k, 20);
    }
    many.sample(1, 1, 5);
    RecordBuilder one;
    // Sample 11 stands above both neighbours, which makes it the single M peak expected in the
    // table below.
    one.sample(2, 10, 60).sample(2, 11, 100).sample(2, 12, 60);
    RecordBuilder failingZ;  // the interval (10, 12) has no rising slope
    failingZ.sample(2, 9, 20).sample(2, 10, 100).sample(2, 12, 100);
    // The unnamed stream is destroyed at the end of this statement, so the 100 bytes are on disk
    // before the tool starts.
    std::ofstream(path("short.dat").toStdString(), std::ios::binary) << std::string(100, 'x');

    const ToolRun run =
        runExamtool({"analyze", write("many.dat", many), write("one.dat", one),
                     write("zero.dat", RecordBuilder().regNumber(-7)), write("z.dat", failingZ),
                     path("short.dat"), path("missing.dat")});
    // A file that fails sets the status to 1 but does not stop the run: each of the six files
    // still gets its line, in the order of the arguments.
    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    QStringList table;
    // The table has 80 entries: 1 first, then the sample of each peak, then zeros. For the single
    // peak at 11 that is 1, 11 and 78 zeros; entries left from many.dat would show as 4, 6 and so
    // on in place of the zeros.
    for (int n = 0; n < 80; ++n) {
        table << (n == 0 ? "1" : n == 1 ? "11" : "0");
    }
    const QString fresh = "[" + table.join(',') + "]";
    EXPECT_TRUE(withoutFile(lines[1]).contains("\"m_peak_table\":" + fresh))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[0].contains("\"m_peak_table\":[1,2,4,6,")) << lines[0].toStdString();

    // An error in the calculation leaves the decoded header and the full-length table in the line
    // beside the message, unlike a file that could not be read, whose header is null.
    const QJsonObject zero = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    EXPECT_EQ(zero["error"].toString(), "Invalid floating point operation");
    EXPECT_EQ(zero["header"].toObject()["reg_number"].toInt(), -7);
    EXPECT_EQ(zero["total_span"].toInt(), 0);
    EXPECT_EQ(zero["m_peak_table"].toArray().size(), 80);

    const QJsonObject z = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    // The division by zero comes after the point at sample 9 was found, and that point is kept, as
    // are both M peaks. The expected texts list their keys alphabetically because QJsonObject
    // does.
    EXPECT_EQ(z["error"].toString(), "Floating point division by zero");
    EXPECT_EQ(QJsonDocument(z["z_points"].toArray()).toJson(QJsonDocument::Compact),
              QByteArray(R"([{"sample":9,"x":2,"y":220}])"));
    EXPECT_EQ(QJsonDocument(z["m_peaks"].toArray()).toJson(QJsonDocument::Compact),
              QByteArray(R"([{"sample":10,"value":100,"x":3,"y":0},)"
                         R"({"sample":12,"value":100,"x":3,"y":0}])"));

    // The first pair is spelled out to fix the element type, to which the second braces then
    // convert.
    for (const auto& [line, message] :
         {std::pair{lines[4], "not an examination: 100 bytes, where an examination holds 56544"},
          {lines[5], "File not found"}}) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        EXPECT_EQ(object["error"].toString(), message);
        // isNull() is false for an absent key, so both fields have to be written as null.
        EXPECT_TRUE(object["header"].isNull());
        EXPECT_TRUE(object["total_span"].isNull());
        EXPECT_TRUE(object["m_peak_table"].toArray().isEmpty());
    }
}

TEST_F(ExamtoolTest, ExportedEdfReadsBackWithItsSamplesAndMarkers) {
    const QString edf = path("exam.edf");
    const ToolRun run = runExamtool({"export", EXAMVIEW_SAMPLES_DIR "/ivanov.dat", "--rate", "250",
                                     "--edf", edf, "--window-markers", "--label", "1=ECG", "--unit",
                                     "1=mV", "--gain", "1=0.005"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    edf_hdr_struct header{};
    // The flag makes EDFlib read the annotations while opening, which annotations_in_file and
    // edf_get_annotation() below depend on. A failed open returns a negative handle and leaves the
    // error code in `filetype`.
    const int handle =
        edfopen_file_readonly(edf.toUtf8().constData(), &header, EDFLIB_READ_ALL_ANNOTATIONS);
    ASSERT_GE(handle, 0) << "EDFlib error " << header.filetype;
    EXPECT_EQ(header.filetype, EDFLIB_FILETYPE_EDFPLUS);
    // EDFlib leaves the annotation signal of an EDF+ file out of this count, so 3 means the three
    // channels alone.
    EXPECT_EQ(header.edfsignals, 3);
    EXPECT_STREQ(header.patient_name, "Ivanov Ivan Ivanovich");
    EXPECT_STREQ(header.patientcode, "1024");
    EXPECT_EQ(header.startdate_year, 2024);  // the record's "12.03.2024"
    EXPECT_EQ(header.startdate_month, 3);
    EXPECT_EQ(header.startdate_day, 12);
    // EDF header fields have a fixed width padded with spaces: 16 characters for a label, 8 for a
    // unit.
    EXPECT_STREQ(header.signalparam[0].label, "ECG             ");
    EXPECT_STREQ(header.signalparam[0].physdimension, "mV      ");
    // The largest 16-bit value times the gain: 32767 * 0.005 = 163.835.
    EXPECT_DOUBLE_EQ(header.signalparam[0].phys_max, 163.835);
    // The expected samples are decoded here from the sample file itself, so they do not pass
    // through the exporter.
    const ExamRecord record = [] {
        std::ifstream in(EXAMVIEW_SAMPLES_DIR "/ivanov.dat", std::ios::binary);
        std::vector<std::uint8_t> bytes(kRecordSize);
        in.read(reinterpret_cast<char*>(bytes.data()), kRecordSize);
        return decodeExamRecord(bytes.data());
    }();
    const Channel* channels[] = {&record.Channel1, &record.Channel2, &record.Channel3};
    for (int signal = 0; signal < 3; ++signal) {
        // Exactly 7000 means that the data records divide the signal evenly, with no padding at
        // the end.
        EXPECT_EQ(header.signalparam[signal].smp_in_file, 7000);
        // EDFlib gives the record's duration in units of 100 ns, hence 1e7: 250 samples in a
        // record of 10000000 units, for example, are 250 per second.
        EXPECT_DOUBLE_EQ(header.signalparam[signal].smp_in_datarecord * 1e7 /
                             static_cast<double>(header.datarecord_duration),
                         250.0);
        std::vector<int> samples(7000);
        // Digital values are the stored integers before scaling, so the gain given for channel 1
        // does not affect the comparison.
        ASSERT_EQ(edfread_digital_samples(handle, signal, 7000, samples.data()), 7000);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), channels[signal]->samples.begin()))
            << "signal " << signal;
    }
    // The window's R peak at sample 204 lies at 0.812 s.
    bool found = false;
    for (long long i = 0; i < header.annotations_in_file; ++i) {
        edf_annotation_struct annotation{};
        ASSERT_EQ(edf_get_annotation(handle, static_cast<int>(i), &annotation), 0);
        if (std::string(annotation.annotation) == "window R") {
            // (204 - 1) / 250 = 0.812 s, which is 8120000 units of 100 ns. The loop stops at the
            // first R marker, so later ones are not looked at.
            EXPECT_EQ(annotation.onset, 8120000);  // in 100 ns
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
    edfclose_file(handle);
}

TEST_F(ExamtoolTest, CrowdedMarkersAllReachTheEdfFile) {
    // 500 M peaks within four seconds: more per second than one record's annotations hold.
    RecordBuilder many;
    many.examinationHeader();
    // A peak at every second sample puts 500 of them in samples 2 to 1000, which at 250 per second
    // is about 125 a second.
    for (int k = 2; k <= 7000; k += 2) {
        many.sample(2, k, 20);
    }
    many.sample(1, 1, 5);
    const QString edf = path("many.edf");
    const ToolRun run = runExamtool(
        {"export", write("many.dat", many), "--rate", "250", "--edf", edf, "--window-markers"});
    // The file is written in spite of status 1, so it can be opened and counted below.
    EXPECT_EQ(run.status, 1);  // the Z walk fails after its first marker, and says so
    edf_hdr_struct header{};
    const int handle =
        edfopen_file_readonly(edf.toUtf8().constData(), &header, EDFLIB_READ_ALL_ANNOTATIONS);
    ASSERT_GE(handle, 0);
    int windowMarkers = 0;
    for (long long i = 0; i < header.annotations_in_file; ++i) {
        edf_annotation_struct annotation{};
        ASSERT_EQ(edf_get_annotation(handle, static_cast<int>(i), &annotation), 0);
        // rfind() with position 0 can match only at the start, which makes it a test for the
        // prefix.
        windowMarkers += std::string(annotation.annotation).rfind("window ", 0) == 0 ? 1 : 0;
    }
    // The 500 M peaks and the one Z marker set before the walk failed.
    EXPECT_EQ(windowMarkers, 500 + 1);
    edfclose_file(handle);
}

TEST_F(ExamtoolTest, CsvAndWfdbExportsBesideEachOther) {
    const QString csv = path("exam.csv");
    const QString wfdb = path("exam_wfdb");
    const ToolRun run = runExamtool({"export", EXAMVIEW_SAMPLES_DIR "/ivanov.dat", "--rate", "500",
                                     "--csv", csv, "--wfdb", wfdb, "--window-markers", "--label",
                                     "2=dZ/dt", "--unit", "2=Ohm/s", "--gain", "2=0.0025"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList rows = linesOf(csv);
    // The header and 7000 samples.
    ASSERT_EQ(rows.size(), 7001);
    // Channels without --label keep their default names, and without --unit they get no brackets.
    EXPECT_EQ(rows[0], "sample,time_s,Channel 1,dZ/dt [Ohm/s],Channel 3");
    // Sample 2 at 500 per second lies at (2 - 1) / 500 = 0.002 s.
    EXPECT_TRUE(rows[2].startsWith("2,0.002000,")) << rows[2].toStdString();
    // The markers in order of time.
    const QStringList markers = linesOf(path("exam-markers.csv"));
    // The markers' file takes its name from the CSV's, exam.csv giving exam-markers.csv. More than
    // two lines are needed for the check of the order to compare anything.
    ASSERT_GT(markers.size(), 2);
    EXPECT_EQ(markers[0], "kind,sample,time_s");
    int previous = 0;
    for (int i = 1; i < markers.size(); ++i) {
        const int sample = markers[i].section(',', 1, 1).toInt();
        // Markers of different kinds may share a sample, so equal neighbours are allowed.
        EXPECT_LE(previous, sample) << markers[i].toStdString();
        previous = sample;
    }
    EXPECT_TRUE(markers.contains("window R,204,0.406000"));
    const QStringList header = linesOf(wfdb + ".hea");
    // The record line, one line for each of the three signals and a comment; `header[2]` is
    // therefore channel 2.
    ASSERT_EQ(header.size(), 5);
    EXPECT_EQ(header[0], "exam_wfdb 3 500 7000 00:00:00 12/03/2024");
    EXPECT_EQ(header[4], QStringLiteral("# Examview ") + kVersion);
    // WFDB states the gain as stored units per physical unit, the inverse of the option: 1 /
    // 0.0025 = 400. The 16 before it is the storage format, two bytes a sample, and the 0 in
    // brackets the baseline.
    EXPECT_TRUE(header[2].startsWith("exam_wfdb.dat 16 400(0)/Ohm/s 16 0 "))
        << header[2].toStdString();
    EXPECT_TRUE(header[2].endsWith(" 0 dZ/dt"));
    // Three signals of 7000 samples at two bytes each: 42000 bytes, with no header in the file.
    EXPECT_EQ(fs::file_size((wfdb + ".dat").toStdString()), 7000u * 3 * 2);
    EXPECT_TRUE(fs::exists((wfdb + ".atr").toStdString()));
}

TEST_F(ExamtoolTest, UsageAndFileErrors) {
    const QString sample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";
    // The cases that name the input as the output use this copy, so a tool that failed to refuse
    // them would overwrite a temporary file and not a sample.
    const QString copy = write("copy.dat", RecordBuilder().regNumber(3));
    // Status 2 stands for a command line that is refused, 1 for a run that fails on its files or
    // data, 0 for success. `stderrHas` is only a part of the message, and an empty one matches
    // whatever is printed.
    const struct {
        QStringList arguments;
        int status;
        const char* stderrHas;
    } cases[] = {
        {{},
         2,
         "examtool: a command is needed: analyze, render, report, export, beats, review, "
         "reactivity"},
        {{"bogus"},
         2,
         "examtool: bogus is no command of examtool; the commands are analyze, render, report, "
         "export, beats, review, reactivity\n"},
        {{"revew", sample},
         2,
         "the commands are analyze, render, report, export, beats, review, reactivity; "
         "did you mean review?\n"},
        {{"analyze"}, 2, "FILE is required"},
        {{"render", sample}, 2, "--output is required"},
        {{"export", sample, "--rate", "250"}, 2, "--edf"},
        {{"export", sample, "--rate", "-1", "--csv", path("x.csv")}, 2, "rate"},
        {{"export", sample, "--rate", "250", "--edf", path("a"), "--csv", path("b")}, 0, ""},
        {{"export", sample, "--rate", "250", "--csv", path("b"), "--label", "4=x"}, 2, "N=TEXT"},
        {{"export", sample, "--rate", "250", "--csv", path("b"), "--gain", "1=-2"}, 2, "gain"},
        {{"export", sample, "--rate", "250", "--csv", path("b"), "--unit", "1"}, 2, "N=TEXT"},
        {{"export", sample, "--rate", "250", "--csv", path("b"), "--unit", "1=уд/мин"},
         2,
         "\"уд/мин\" has no ASCII form"},
        {{"report", sample, "-o", path("x.pdf"), "--dpi", "0"}, 2, "dpi"},
        {{"render", copy, "-o", copy}, 2, "is the input file"},
        {{"export", copy, "--rate", "250", "--edf", copy}, 2, "is the input file"},
        {{"render", path("missing.dat"), "-o", path("x.png")}, 1, "File not found"},
        {{"render", sample, "-o", "/no/such/folder/x.png"}, 1, "cannot write"},
        {{"report", sample, "-o", "/no/such/folder/x.pdf"}, 1, "cannot write"},
        {{"export", sample, "--rate", "250", "--csv", "/no/such/folder/x.csv"}, 1, "cannot write"},
        {{"export", sample, "--rate", "251.23", "--edf", path("x.edf")},
         1,
         "fits no EDF data record"},
        {{"export", sample, "--rate", "250", "--wfdb", path("a b")}, 1, "WFDB record name"},
        {{"--help"}, 0, ""},
        {{"export", "--help"}, 0, ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.stderrHas))
            << c.arguments.join(' ').toStdString() << ": " << run.err.toStdString();
        // A failed run explains itself in exactly one line; for a refused command line the number
        // of lines is left open.
        if (c.status == 1) {
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
    }
    // x.png belongs to the render of a missing file and x.edf to the rate that fits no data
    // record: a run that fails must not leave its output behind.
    EXPECT_FALSE(fs::exists(path("x.png").toStdString()) ||
                 fs::exists(path("x.edf").toStdString()));
}

}  // namespace
}  // namespace examview
