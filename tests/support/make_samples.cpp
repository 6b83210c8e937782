// Writes the example examinations of samples/: realistic-looking curves on all three channels,
// a Cyrillic patient name in code page 866 and a date in code page 1251.
//
//   make_samples OUTPUT_FOLDER

#include <cmath>
#include <cstdio>
#include <string>

#include "record_builder.h"

namespace {

using examview::testing::encodeCodePage;
using examview::testing::RecordBuilder;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRateHz = 250.0;  // the record holds no rate; the curves are drawn for this one

struct Patient {
    const char* file;
    std::int16_t regNumber;
    const char* date;
    const char* name;
    std::int16_t electrodeDistance, chestGirth, height, weight, systolic, diastolic;
    double heartRateBpm;
    double breathsPerMinute;
};

double gauss(double t, double centre, double width) {
    const double u = (t - centre) / width;
    return std::exp(-0.5 * u * u);
}

double pulseWave(double sinceR) {
    return sinceR > 0 ? 520 * (1 - std::exp(-sinceR / 0.025)) * std::exp(-sinceR / 0.22) : 0;
}

// A small deterministic noise, so that the curves do not look drawn with a ruler.
double noise(unsigned& state) {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 16) % 7) - 3.0;
}

RecordBuilder examination(const Patient& patient) {
    RecordBuilder builder;
    builder.regNumber(patient.regNumber)
        .recordDate(encodeCodePage(patient.date, "CP1251"))
        .patientName(encodeCodePage(patient.name, "CP866"))
        .electrodeDistance(patient.electrodeDistance)
        .chestGirth(patient.chestGirth)
        .height(patient.height)
        .weight(patient.weight)
        .systolicPressure(patient.systolic)
        .diastolicPressure(patient.diastolic);
    const double beat = 60.0 / patient.heartRateBpm;
    unsigned seed = static_cast<unsigned>(patient.regNumber);
    for (int k = 1; k <= examview::kSamplesPerChannel; ++k) {
        const double t = (k - 1) / kRateHz;
        const double phase = std::fmod(t + 0.3 * beat, beat);  // seconds into the beat
        // Channel 1, an ECG: P wave, Q, a sharp R, S and a T wave.
        const double ecg = 90 * gauss(phase, 0.10, 0.020) - 80 * gauss(phase, 0.21, 0.008) +
                           900 * gauss(phase, 0.23, 0.009) - 220 * gauss(phase, 0.25, 0.009) +
                           170 * gauss(phase, 0.45, 0.040);
        // Channel 2, a pulse wave: a steep rise after each R peak, a slow fall that runs on
        // into the next beat.
        const double sinceR = phase - 0.26;
        const double pulse = pulseWave(sinceR) + pulseWave(sinceR + beat);
        // Channel 3, breathing: slow and smooth.
        const double breath = 180 * std::sin(2 * kPi * t * patient.breathsPerMinute / 60.0);
        builder.sample(1, k, static_cast<std::int16_t>(std::lround(ecg + noise(seed))));
        // No noise on the pulse wave: near its top it lies close to the detection threshold.
        builder.sample(2, k, static_cast<std::int16_t>(std::lround(pulse)));
        builder.sample(3, k, static_cast<std::int16_t>(std::lround(breath + noise(seed))));
    }
    return builder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT_FOLDER\n");
        return 2;
    }
    const Patient patients[] = {
        {"ivanov.dat", 1024, "12 марта 2024 г.", "Иванов Иван Иванович", 35, 96, 178, 82, 125, 80,
         72, 15},
        {"petrova.dat", 2317, "5 ноября 2025 г.", "Петрова Анна Сергеевна", 30, 88, 164, 58, 110,
         70, 88, 18},
    };
    for (const Patient& patient : patients) {
        const std::string path = std::string(argv[1]) + "/" + patient.file;
        examination(patient).writeTo(path);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
