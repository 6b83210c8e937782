#include "beats/qrs_detector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "beats/signal_filters.h"

namespace examview {

namespace {

// QRS detection after Pan & Tompkins, "A real-time QRS detection algorithm", IEEE Trans. Biomed.
// Eng. 32 (1985) 230-236, with the fiducial marks and search-back of Hamilton & Tompkins,
// "Quantitative investigation of QRS detection rules using the MIT/BIH arrhythmia database",
// IEEE Trans. Biomed. Eng. 33 (1986) 1157-1165. Every window is in ms, so that any rate works;
// the band pass is a difference of centred moving averages (zero phase, O(1) per sample).
constexpr double kLowPassMs = 30.0;         // passes the QRS band up to about 15 Hz
constexpr double kHighPassMs = 150.0;       // removes wander and most of P and T (about 5 Hz)
constexpr double kIntegrationMs = 150.0;    // the moving-window integrator
constexpr double kFiducialMs = 100.0;       // a candidate is the largest within this distance
constexpr double kRefractoryMs = 200.0;     // no second QRS within it
constexpr double kTWaveMs = 360.0;          // a candidate this close may be a T wave
constexpr double kLearningMs = 8000.0;      // the thresholds learn on the first eight seconds
constexpr double kSearchBackFactor = 1.66;  // of the mean RR: look back for a missed beat
constexpr double kRSearchMs = 80.0;         // R lies this close to the integrator's peak
constexpr int kRrAveraged = 8;
constexpr double kDetectionRateHz = 250.0;  // the rate the detector's rules were made at
constexpr double kRRefineMs = 10.0;         // R on the full signal, this close to the coarse R
constexpr double kRSmoothingMs = 8.0;  // under a mean this short: noise does not move R, R stays

struct Candidate {
    int index;
    double energy;
    double slope;
};

struct Detector {
    double signalLevel = 0.0;
    double noiseLevel = 0.0;
    std::vector<Candidate> beats;
    // Pan & Tompkins's RR AVERAGE2: the recent intervals that lay within 92 % to 116 % of their
    // average, so that one false or missed beat does not make the search-back look for more.
    std::vector<int> regularRr;

    double threshold() const { return noiseLevel + 0.25 * (signalLevel - noiseLevel); }
    void acceptBeat(const Candidate& c, double weight) {
        if (!beats.empty()) {
            const int rr = c.index - beats.back().index;
            const double average = meanRr();
            if (average == 0.0 || (rr >= 0.92 * average && rr <= 1.16 * average) ||
                regularRr.size() < 2) {
                regularRr.push_back(rr);
            }
        }
        beats.push_back(c);
        signalLevel = weight * c.energy + (1.0 - weight) * signalLevel;
    }
    void acceptNoise(const Candidate& c) { noiseLevel = 0.125 * c.energy + 0.875 * noiseLevel; }
    double meanRr() const {
        const std::size_t n = std::min<std::size_t>(regularRr.size(), kRrAveraged);
        double sum = 0.0;
        for (std::size_t i = regularRr.size() - n; i < regularRr.size(); ++i)
            sum += regularRr[i];
        return n == 0 ? 0.0 : sum / static_cast<double>(n);
    }
};

// The local maxima of the integrator that are the largest within the fiducial distance.
std::vector<Candidate> candidates(const std::vector<double>& energy,
                                  const std::vector<double>& slope, int fiducial) {
    std::vector<Candidate> found;
    const int n = static_cast<int>(energy.size());
    // The first and last samples count too: a complex at the very start of the record peaks the
    // integrator there, and R itself is checked afterwards.
    for (int i = 0; i < n; ++i) {
        const double e = energy[static_cast<std::size_t>(i)];
        const bool risen = i == 0 || e > energy[static_cast<std::size_t>(i - 1)];
        const bool falls = i + 1 == n || e >= energy[static_cast<std::size_t>(i + 1)];
        if (!risen || !falls || e <= 0.0) {
            continue;
        }
        if (!found.empty() && i - found.back().index < fiducial) {
            if (e > found.back().energy)
                found.back() = {i, e, 0.0};
            continue;
        }
        found.push_back({i, e, 0.0});
    }
    for (Candidate& c : found) {
        const int lo = std::max(0, c.index - fiducial);
        const int hi = std::min(n - 1, c.index + fiducial);
        for (int k = lo; k <= hi; ++k) {
            c.slope = std::max(c.slope, std::fabs(slope[static_cast<std::size_t>(k)]));
        }
    }
    return found;
}

void searchBack(Detector& d, const std::vector<Candidate>& all, std::size_t upTo, int refractory) {
    const int last = d.beats.back().index;
    const Candidate* best = nullptr;
    // The candidates are in the order of their index: those up to the refractory end of the last
    // beat are passed over at once, not again at every search.
    const auto first = std::upper_bound(
        all.begin(), all.begin() + static_cast<std::ptrdiff_t>(upTo), last + refractory,
        [](int index, const Candidate& c) { return index < c.index; });
    for (auto c = first; c != all.begin() + static_cast<std::ptrdiff_t>(upTo); ++c) {
        if (c->energy > 0.5 * d.threshold() && (best == nullptr || c->energy > best->energy)) {
            best = &*c;
        }
    }
    if (best != nullptr)
        d.acceptBeat(*best, 0.25);
}

std::vector<Candidate> classify(const std::vector<Candidate>& all, int recordLength,
                                double rateHz) {
    const int refractory = samplesFor(kRefractoryMs, rateHz);
    const int tWave = samplesFor(kTWaveMs, rateHz);
    // The levels start from the first seconds (Hamilton & Tompkins: the largest peak of each
    // second stands for a QRS complex), so that the threshold is right from the first beat.
    const int second = samplesFor(1000.0, rateHz);
    const int learning = std::min(samplesFor(kLearningMs, rateHz), recordLength);
    std::vector<double> secondMaxima(
        static_cast<std::size_t>(std::max(1, (learning + second - 1) / second)), 0.0);
    double learnedSum = 0.0;
    int learnedCount = 0;
    for (const Candidate& c : all) {
        if (c.index < learning) {
            double& maximum = secondMaxima[static_cast<std::size_t>(c.index / second)];
            maximum = std::max(maximum, c.energy);
            learnedSum += c.energy;
            ++learnedCount;
        }
    }
    std::sort(secondMaxima.begin(), secondMaxima.end());
    Detector d;
    d.signalLevel = secondMaxima[secondMaxima.size() / 2];
    d.noiseLevel = learnedCount == 0 ? 0.0 : 0.5 * learnedSum / learnedCount;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Candidate& c = all[k];
        if (!d.beats.empty() && d.meanRr() > 0.0 &&
            c.index - d.beats.back().index > kSearchBackFactor * d.meanRr()) {
            searchBack(d, all, k, refractory);
        }
        const bool isBeat = c.energy > d.threshold() &&
                            (d.beats.empty() || c.index - d.beats.back().index > refractory);
        const bool isTWave = isBeat && !d.beats.empty() && c.index - d.beats.back().index < tWave &&
                             c.slope < 0.5 * d.beats.back().slope;
        if (isBeat && !isTWave) {
            d.acceptBeat(c, 0.125);
        } else {
            d.acceptNoise(c);
        }
    }
    if (!d.beats.empty() && d.meanRr() > 0.0 &&
        recordLength - d.beats.back().index > kSearchBackFactor * d.meanRr()) {
        searchBack(d, all, all.size(), refractory);
    }
    return d.beats;
}

using Samples = std::array<std::int16_t, kSamplesPerChannel>;

std::vector<double> blockMeans(const Samples& signal, int factor) {
    std::vector<double> means((signal.size() + static_cast<std::size_t>(factor) - 1) /
                              static_cast<std::size_t>(factor));
    for (std::size_t i = 0; i < means.size(); ++i) {
        const std::size_t from = i * static_cast<std::size_t>(factor);
        const std::size_t to = std::min(signal.size(), from + static_cast<std::size_t>(factor));
        double sum = 0.0;
        for (std::size_t k = from; k < to; ++k)
            sum += signal[k];
        means[i] = sum / static_cast<double>(to - from);
    }
    return means;
}

// The side on which the record's QRS complexes are largest: +1 when R points up, -1 when the
// lead is inverted; a vote over the detected complexes of the ECG without its wander.
int qrsSign(const std::vector<Candidate>& beats, const std::vector<double>& wanderFree,
            double rateHz) {
    const int n = static_cast<int>(wanderFree.size());
    const int reach = samplesFor(kRSearchMs, rateHz);
    int votes = 0;
    for (const Candidate& c : beats) {
        const int lo = std::max(0, c.index - reach);
        const int hi = std::min(n - 1, c.index + reach);
        const double up = wanderFree[static_cast<std::size_t>(extremeAt(wanderFree, lo, hi, 1))];
        const double down = wanderFree[static_cast<std::size_t>(extremeAt(wanderFree, lo, hi, -1))];
        votes += up > -down ? 1 : -1;
    }
    return votes >= 0 ? 1 : -1;
}

// R: the extreme on the QRS side of the ECG without its wander near the integrator peak, then of
// the full-rate ECG within a block of it. A peak on the first or last sample is a complex the
// record cuts and is no beat.
std::vector<int> locateR(const std::vector<Candidate>& beats, const std::vector<double>& wanderFree,
                         int sign, double detectionRateHz, const Samples& ecg, int factor,
                         double rateHz) {
    const int coarseLast = static_cast<int>(wanderFree.size()) - 1;
    const int last = static_cast<int>(ecg.size()) - 1;
    const int reach = samplesFor(kRSearchMs, detectionRateHz);
    const int refine = factor + samplesFor(kRRefineMs, rateHz);
    const int refractory = samplesFor(kRefractoryMs, rateHz);
    const int halfWidth = samplesFor(kRSmoothingMs, rateHz) / 2;
    // Only the stretch around each detected peak is smoothed, with room for the mean's window on
    // each side, so that every value looked at is the one of the whole record (the sums of whole
    // samples are exact).
    const int margin = halfWidth + 1;
    std::vector<double> stretch;
    std::vector<double> smoothed;
    std::vector<int> peaks;
    for (const Candidate& c : beats) {
        const int coarse = extremeAt(wanderFree, std::max(0, c.index - reach),
                                     std::min(coarseLast, c.index + reach), sign);
        const int centre = coarse * factor + factor / 2;
        const int lo = std::max(0, centre - refine);
        const int hi = std::min(last, centre + refine);
        const int start = std::max(0, lo - margin);
        stretch.assign(ecg.begin() + start, ecg.begin() + std::min(last, hi + margin) + 1);
        centredMovingAverage(stretch, halfWidth, smoothed);
        const int r = start + extremeAt(smoothed, lo - start, hi - start, sign);
        if (r == 0 || r == last || coarse == 0 || coarse == coarseLast)
            continue;
        if (!peaks.empty() && r - peaks.back() < refractory)
            continue;
        peaks.push_back(r);
    }
    return peaks;
}

}  // namespace

std::vector<int> detectRPeaks(const Channel& ecg, double rateHz) {
    // The detector works on block means at about 250 Hz, its design rate, and R is then found on
    // the full signal near each detected peak.
    const int factor = std::max(1, static_cast<int>(rateHz / kDetectionRateHz));
    const double detectionRateHz = rateHz / factor;
    const std::vector<double> coarse = blockMeans(ecg.samples, factor);
    std::vector<double> band;
    std::vector<double> wanderFree;
    centredMovingAverage(coarse, samplesFor(kLowPassMs, detectionRateHz) / 2, band);
    centredMovingAverage(coarse, samplesFor(kHighPassMs, detectionRateHz) / 2, wanderFree);
    for (std::size_t i = 0; i < coarse.size(); ++i) {
        band[i] -= wanderFree[i];
        wanderFree[i] = coarse[i] - wanderFree[i];
    }
    std::vector<double> slope;
    centralDifference(band, 1, slope);
    for (std::size_t i = 0; i < slope.size(); ++i)
        band[i] = slope[i] * slope[i];
    std::vector<double> energy;
    centredMovingAverage(band, samplesFor(kIntegrationMs, detectionRateHz) / 2, energy);
    const std::vector<Candidate> all =
        candidates(energy, slope, samplesFor(kFiducialMs, detectionRateHz));
    const std::vector<Candidate> beats =
        classify(all, static_cast<int>(coarse.size()), detectionRateHz);
    const int sign = qrsSign(beats, wanderFree, detectionRateHz);
    return locateR(beats, wanderFree, sign, detectionRateHz, ecg.samples, factor, rateHz);
}

}  // namespace examview
