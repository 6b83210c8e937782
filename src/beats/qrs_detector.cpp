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
constexpr double kLearningMs = 2000.0;      // the thresholds learn on the first two seconds
constexpr double kSearchBackFactor = 1.66;  // of the mean RR: look back for a missed beat
constexpr double kRSearchMs = 80.0;         // R lies this close to the integrator's peak
constexpr int kRrAveraged = 8;

struct Candidate {
    int index;
    double energy;
    double slope;
};

struct Detector {
    double signalLevel = 0.0;
    double noiseLevel = 0.0;
    std::vector<Candidate> beats;
    std::vector<int> rr;

    double threshold() const { return noiseLevel + 0.25 * (signalLevel - noiseLevel); }
    void acceptBeat(const Candidate& c, double weight) {
        if (!beats.empty()) {
            rr.push_back(c.index - beats.back().index);
        }
        beats.push_back(c);
        signalLevel = weight * c.energy + (1.0 - weight) * signalLevel;
    }
    void acceptNoise(const Candidate& c) { noiseLevel = 0.125 * c.energy + 0.875 * noiseLevel; }
    double meanRr() const {
        const std::size_t n = std::min<std::size_t>(rr.size(), kRrAveraged);
        double sum = 0.0;
        for (std::size_t i = rr.size() - n; i < rr.size(); ++i)
            sum += rr[i];
        return n == 0 ? 0.0 : sum / static_cast<double>(n);
    }
};

// The local maxima of the integrator that are the largest within the fiducial distance.
std::vector<Candidate> candidates(const std::vector<double>& energy,
                                  const std::vector<double>& slope, int fiducial) {
    std::vector<Candidate> found;
    const int n = static_cast<int>(energy.size());
    for (int i = 1; i + 1 < n; ++i) {
        const double e = energy[static_cast<std::size_t>(i)];
        if (!(e > energy[static_cast<std::size_t>(i - 1)] &&
              e >= energy[static_cast<std::size_t>(i + 1)]) ||
            e <= 0.0) {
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
    for (std::size_t k = 0; k < upTo; ++k) {
        const Candidate& c = all[k];
        if (c.index > last + refractory && c.energy > 0.5 * d.threshold() &&
            (best == nullptr || c.energy > best->energy)) {
            best = &c;
        }
    }
    if (best != nullptr)
        d.acceptBeat(*best, 0.25);
}

std::vector<Candidate> classify(const std::vector<Candidate>& all, int recordLength,
                                double rateHz) {
    const int refractory = samplesFor(kRefractoryMs, rateHz);
    const int tWave = samplesFor(kTWaveMs, rateHz);
    const int learning = samplesFor(kLearningMs, rateHz);
    Detector d;
    double learnedMax = 0.0;
    double learnedSum = 0.0;
    int learnedCount = 0;
    for (const Candidate& c : all) {
        if (c.index < learning) {
            learnedMax = std::max(learnedMax, c.energy);
            learnedSum += c.energy;
            ++learnedCount;
        }
    }
    d.signalLevel = learnedMax / 3.0;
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

// R is the extreme, on the record's QRS side, of the ECG without its wander, near the integrator
// peak; a peak on the first or last sample is a complex the record cuts and is no beat.
std::vector<int> locateR(const std::vector<Candidate>& beats, const std::vector<double>& wanderFree,
                         double rateHz) {
    const int n = static_cast<int>(wanderFree.size());
    const int reach = samplesFor(kRSearchMs, rateHz);
    std::vector<int> maxAt;
    std::vector<int> minAt;
    double upVotes = 0.0;
    for (const Candidate& c : beats) {
        const int lo = std::max(0, c.index - reach);
        const int hi = std::min(n - 1, c.index + reach);
        int up = lo;
        int down = lo;
        for (int k = lo; k <= hi; ++k) {
            if (wanderFree[static_cast<std::size_t>(k)] > wanderFree[static_cast<std::size_t>(up)])
                up = k;
            if (wanderFree[static_cast<std::size_t>(k)] <
                wanderFree[static_cast<std::size_t>(down)])
                down = k;
        }
        maxAt.push_back(up);
        minAt.push_back(down);
        upVotes +=
            wanderFree[static_cast<std::size_t>(up)] > -wanderFree[static_cast<std::size_t>(down)]
                ? 1.0
                : -1.0;
    }
    const bool upward = upVotes >= 0.0;
    const int refractory = samplesFor(kRefractoryMs, rateHz);
    std::vector<int> peaks;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const int r = upward ? maxAt[i] : minAt[i];
        if (r == 0 || r == n - 1)
            continue;
        if (!peaks.empty() && r - peaks.back() < refractory)
            continue;
        peaks.push_back(r);
    }
    return peaks;
}

}  // namespace

std::vector<int> detectRPeaks(const std::vector<double>& ecg, double rateHz) {
    std::vector<double> low;
    std::vector<double> wander;
    centredMovingAverage(ecg, samplesFor(kLowPassMs, rateHz) / 2, low);
    centredMovingAverage(ecg, samplesFor(kHighPassMs, rateHz) / 2, wander);
    std::vector<double> band(ecg.size());
    std::vector<double> wanderFree(ecg.size());
    for (std::size_t i = 0; i < ecg.size(); ++i) {
        band[i] = low[i] - wander[i];
        wanderFree[i] = ecg[i] - wander[i];
    }
    std::vector<double> slope;
    centralDifference(band, 1, slope);
    std::vector<double> squared(slope.size());
    for (std::size_t i = 0; i < slope.size(); ++i)
        squared[i] = slope[i] * slope[i];
    std::vector<double> energy;
    centredMovingAverage(squared, samplesFor(kIntegrationMs, rateHz) / 2, energy);
    const std::vector<Candidate> all = candidates(energy, slope, samplesFor(kFiducialMs, rateHz));
    return locateR(classify(all, static_cast<int>(ecg.size()), rateHz), wanderFree, rateHz);
}

}  // namespace examview
