// Writes the seed corpus of the fuzz targets: crafted edge examinations for the exam target,
// print devices with an examination for the report target, rates with an examination and its
// annotations and channel settings for the export target, and rates and calibrations with an
// examination for the review target.
//
//   make_fuzz_seeds SAMPLES_FOLDER CORPUS_FOLDER   (writes CORPUS_FOLDER/exam,
//   CORPUS_FOLDER/report, CORPUS_FOLDER/export, CORPUS_FOLDER/review)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/exam_record.h"
#include "record_builder.h"

namespace {

using examview::testing::RecordBuilder;
namespace fs = std::filesystem;

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> deviceBytes(std::int32_t width, std::int32_t height, std::int32_t dpiX,
                                      std::int32_t dpiY, std::int32_t fontSize) {
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t value : {width, height, dpiX, dpiY, fontSize}) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return bytes;
}

std::vector<std::uint8_t> rateBytes(double rateHz) {
    std::vector<std::uint8_t> bytes(sizeof rateHz);
    std::memcpy(bytes.data(), &rateHz, sizeof rateHz);
    return bytes;
}

// An entry of the export target: `tag`, the sample (for an annotation, a tag below 0x80) and the
// text with its length.
void addEntry(std::vector<std::uint8_t>& bytes, std::uint8_t tag, int sample,
              const std::string& text) {
    const auto word = [&](std::size_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    bytes.push_back(tag);
    if (tag < 0x80) {
        word(static_cast<std::size_t>(sample - 1));
    }
    word(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

struct Annotation {
    int sample;
    int channel;
    bool beat;
    std::string text;
};

// The annotations as export entries.
std::vector<std::uint8_t> annotationEntries(const std::vector<Annotation>& annotations) {
    std::vector<std::uint8_t> bytes;
    for (const Annotation& annotation : annotations) {
        addEntry(bytes, static_cast<std::uint8_t>(annotation.channel | (annotation.beat ? 4 : 0)),
                 annotation.sample, annotation.text);
    }
    return bytes;
}

// The rate, the gain of dZ/dt and Z0 as the review target reads them.
std::vector<std::uint8_t> reviewValueBytes(double rateHz, double gain, double z0Ohm) {
    std::vector<std::uint8_t> bytes(3 * sizeof(double));
    const double values[] = {rateHz, gain, z0Ohm};
    std::memcpy(bytes.data(), values, bytes.size());
    return bytes;
}

// The beats as the review target reads them after the record: Q, R, B, C, X (0 for none) and
// the flags (set aside, against the beat's order, cut by the record's end).
std::vector<std::uint8_t> reviewBeatBytes(const std::vector<examview::BeatPoints>& beats) {
    std::vector<std::uint8_t> bytes;
    for (const examview::BeatPoints& beat : beats) {
        for (const std::optional<int>& point : {beat.q, beat.r, beat.b, beat.c, beat.x}) {
            const std::int32_t sample = point.value_or(0);
            const auto* at = reinterpret_cast<const std::uint8_t*>(&sample);
            bytes.insert(bytes.end(), at, at + sizeof sample);
        }
        bytes.push_back(static_cast<std::uint8_t>(
            (beat.setAside ? 1 : 0) | (beat.contradicted ? 2 : 0) | (beat.endsWithin ? 4 : 0)));
    }
    return bytes;
}

// Beats of a clean ECG and impedance cardiogram at 1000 Hz: an R spike every 800 samples, the
// dZ/dt rising to its peak 120 ms later and dipping at 380 ms.
RecordBuilder cleanBeats() {
    RecordBuilder builder;
    for (int r = 300; r + 500 <= 7000; r += 800) {
        builder.sample(1, r - 1, 400).sample(1, r, 1500).sample(1, r + 1, 400);
        for (int k = 0; k < 300; ++k) {
            const double rise = k < 120 ? k / 120.0 : (300 - k) / 180.0;
            builder.sample(2, r + 60 + k, static_cast<std::int16_t>(1200 * rise * rise));
        }
        for (int k = 0; k < 60; ++k) {
            builder.sample(2, r + 350 + k,
                           static_cast<std::int16_t>(-10 * (30 - std::abs(k - 30))));
        }
    }
    return builder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds SAMPLES_FOLDER CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path samples = argv[1];
    const fs::path exam = fs::path(argv[2]) / "exam";
    const fs::path report = fs::path(argv[2]) / "report";
    const fs::path exporting = fs::path(argv[2]) / "export";
    const fs::path review = fs::path(argv[2]) / "review";
    fs::create_directories(exam);
    fs::create_directories(report);
    fs::create_directories(exporting);
    fs::create_directories(review);

    const std::vector<std::uint8_t> ivanov = readFile(samples / "ivanov.dat");
    writeFile(exam / "ivanov.dat", ivanov);
    writeFile(exam / "petrova.dat", readFile(samples / "petrova.dat"));
    writeFile(exam / "all-zero.dat", RecordBuilder().bytes());
    writeFile(exam / "short.dat", std::vector<std::uint8_t>(100, 0x41));

    RecordBuilder extremes;
    for (int k = 1; k <= 7000; ++k) {
        for (int channel = 1; channel <= 3; ++channel) {
            extremes.sample(channel, k, static_cast<std::int16_t>(k % 2 ? -32768 : 32767));
        }
    }
    extremes.patientName(std::string(255, '\xFF')).recordDate(std::string(255, '\x98'));
    writeFile(exam / "extremes.dat", extremes.bytes());

    RecordBuilder failingZ;  // the interval (10, 12) has no rising slope
    failingZ.sample(1, 5, 7).sample(2, 9, 20).sample(2, 10, 100).sample(2, 12, 100);
    writeFile(exam / "failing-z.dat", failingZ.bytes());

    RecordBuilder manyPeaks;  // 500 M peaks, more than the table holds
    for (int k = 2; k <= 7000; k += 2) {
        manyPeaks.sample(1, k, 20).sample(2, k, 20);
    }
    writeFile(exam / "many-peaks.dat", manyPeaks.bytes());

    RecordBuilder zBeforeStart;  // the tangent meets 0 before sample 1
    zBeforeStart.sample(2, 2, 600).sample(2, 3, 700).sample(2, 4, 900).sample(1, 9, 3);
    writeFile(exam / "z-before-start.dat", zBeforeStart.bytes());

    const auto withRecord = [&](std::vector<std::uint8_t> device) {
        device.insert(device.end(), ivanov.begin(), ivanov.end());
        return device;
    };
    writeFile(report / "a4-600dpi", withRecord(deviceBytes(4760, 6775, 600, 600, 8)));
    writeFile(report / "mixed-dpi", withRecord(deviceBytes(4760, 13550, 600, 1200, 9)));
    writeFile(report / "zero-device", withRecord(deviceBytes(0, 0, 0, 0, 0)));
    writeFile(report / "negative-device", withRecord(deviceBytes(-4760, -6775, -600, -600, -8)));
    writeFile(report / "huge-device",
              withRecord(deviceBytes(2147483647, 2147483647, 2147483647, 2147483647, 2147483647)));
    writeFile(report / "no-record", deviceBytes(4760, 6775, 600, 600, 8));

    const auto withExamination = [](double rateHz, const std::vector<std::uint8_t>& record) {
        std::vector<std::uint8_t> bytes = rateBytes(rateHz);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    };
    // The rate, the record and the entries; the rate and the next two doubles above it, so that
    // the entries meet each of the three formats.
    const auto writeExport = [&](const std::string& name, double rateHz,
                                 const std::vector<std::uint8_t>& record,
                                 const std::vector<std::uint8_t>& entries) {
        for (const char* format : {"-a", "-b", "-c"}) {
            std::vector<std::uint8_t> bytes = rateBytes(rateHz);
            bytes.insert(bytes.end(), record.begin(), record.end());
            bytes.insert(bytes.end(), entries.begin(), entries.end());
            writeFile(exporting / (name + format), bytes);
            rateHz = std::nextafter(rateHz, std::numeric_limits<double>::infinity());
        }
    };
    const std::vector<std::uint8_t> beats =
        annotationEntries({{251, 1, false, "Q"},
                           {260, 1, true, "R"},
                           {301, 2, false, "B"},
                           {380, 2, false, "C"},
                           {520, 2, false, "X"},
                           {660, 1, true, "R (set aside: noise)"},
                           {700, 2, false, "B (corrected)"},
                           {310, 2, false, "window M"},
                           {330, 2, false, "window Z"},
                           {260, 1, false, "window R"}});
    writeExport("ivanov-500hz", 500, ivanov, beats);
    std::vector<std::uint8_t> settings = beats;
    addEntry(settings, 0x80, 0, "ЭКГ");            // label of channel 1
    addEntry(settings, 0x85, 0, "mV");             // unit of channel 2
    addEntry(settings, 0x8A, 0, "0.005");          // gain of channel 3
    addEntry(settings, 0x89, 0, "2.5e-3");         // gain of channel 2
    addEntry(settings, 0x84, 0, "Ohm");            // unit of channel 1
    addEntry(settings, 0x82, 0, "=dZ/dt, \"x\"");  // label of channel 3
    addEntry(settings, 0x88, 0, "0");              // refused: a gain of zero
    writeExport("petrova-360hz-settings", 360, readFile(samples / "petrova.dat"), settings);
    std::vector<Annotation> crowd;
    for (int sample = 1; sample <= 7000; sample += 7) {
        crowd.push_back({sample, sample % 4, sample % 3 == 0, "R"});
    }
    writeExport("many-peaks-20khz", 20000, manyPeaks.bytes(), annotationEntries(crowd));
    writeExport("extremes-1mhz-odd-texts", 1e6, extremes.bytes(),
                annotationEntries({{1, 0, false, ""},
                                   {2, 1, false, std::string("\0\x14\x15+-", 6)},
                                   {3, 2, false, "\xFF\xFE\xC3"},
                                   {4, 3, true, "a,b\n\"c\"\r"},
                                   {5, 0, false, "=cmd|' /C calc'!A0"},
                                   {6, 1, true, "Шевченко Тарас 🫀"},
                                   {7000, 2, false, "\t+0.5\x14"}}));
    writeExport("lowest-rate-out-of-order", 0.001, ivanov,
                annotationEntries({{7000, 1, true, "R"},
                                   {1, 2, false, "B"},
                                   {1, 2, false, "B"},
                                   {3500, 0, false, "window Z"},
                                   {1, 1, true, "R"},
                                   {7000, 3, false, "end"}}));
    std::string longText;
    for (int i = 0; i < 700; ++i) {
        longText += "é";
    }
    writeExport("tiny-rate-long-texts", 1e-300, ivanov,
                annotationEntries({{1, 1, false, longText},
                                   {2, 2, false, std::string(3000, 'x')},
                                   {7000, 0, true, longText + longText}}));
    writeFile(exporting / "nan-rate",
              withExamination(std::numeric_limits<double>::quiet_NaN(), ivanov));
    writeFile(exporting / "short", withExamination(250, std::vector<std::uint8_t>(100, 0x41)));

    const auto withExam = [](std::vector<std::uint8_t> values, const RecordBuilder& builder) {
        values.insert(values.end(), builder.bytes().begin(), builder.bytes().end());
        return values;
    };
    writeFile(review / "clean-1000hz", withExam(reviewValueBytes(1000, 0.0005, 25), cleanBeats()));
    writeFile(review / "clean-250hz", withExam(reviewValueBytes(250, 0, 0), cleanBeats()));
    writeFile(review / "extremes-lowest-rate",
              withExam(reviewValueBytes(0.001, -1, 1e300), extremes));
    writeFile(review / "many-peaks-highest-rate",
              withExam(reviewValueBytes(1e6, 1e-300, -5), manyPeaks));
    writeFile(review / "all-zero", withExam(reviewValueBytes(500, 0.0005, 25), RecordBuilder()));
    std::vector<std::uint8_t> ivanovAt360 = reviewValueBytes(360, 0.0005, 25);
    ivanovAt360.insert(ivanovAt360.end(), ivanov.begin(), ivanov.end());
    writeFile(review / "ivanov-360hz", ivanovAt360);
    // The same with the beats that the analysis finds, and with beats a user could leave: points
    // out of their order, on the record's first and last samples, set aside.
    const auto withBeats = [](std::vector<std::uint8_t> bytes, double rateHz) {
        const std::size_t values = 3 * sizeof(double);
        const examview::ExamRecord record = examview::decodeExamRecord(bytes.data() + values);
        const std::vector<std::uint8_t> beats =
            reviewBeatBytes(examview::findBeatPoints(record, rateHz));
        bytes.insert(bytes.end(), beats.begin(), beats.end());
        return bytes;
    };
    writeFile(review / "clean-1000hz-beats",
              withBeats(withExam(reviewValueBytes(1000, 0.0005, 25), cleanBeats()), 1000));
    writeFile(review / "ivanov-360hz-beats", withBeats(ivanovAt360, 360));
    const auto beat = [](std::optional<int> q, int r, std::optional<int> b, std::optional<int> c,
                         std::optional<int> x) {
        examview::BeatPoints points;
        points.q = q;
        points.r = r;
        points.b = b;
        points.c = c;
        points.x = x;
        return points;
    };
    examview::BeatPoints backwards = beat(380, 300, 460, 420, 200);
    backwards.contradicted = true;
    examview::BeatPoints edges = beat(1, 1100, std::nullopt, 7000, std::nullopt);
    edges.setAside = true;
    examview::BeatPoints last = beat(std::nullopt, 6900, 6950, 6990, std::nullopt);
    last.endsWithin = true;
    std::vector<std::uint8_t> odd = withExam(reviewValueBytes(1000, 0.0005, 25), cleanBeats());
    const std::vector<std::uint8_t> oddBeats = reviewBeatBytes({backwards, edges, last});
    odd.insert(odd.end(), oddBeats.begin(), oddBeats.end());
    writeFile(review / "points-in-any-order", odd);
    return 0;
}
