#include "markers/marker_passes.h"

#include "markers/peak_search.h"
#include "markers/thresholds.h"
#include "markers/z_walk.h"
#include "numeric/round_half_even.h"

namespace examview {

namespace {

void startPass(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass) {
    if (pass.window) {
        scene.plotWindow = *pass.window;
    }
    if (pass.penColour) {
        canvas.setPenColour(*pass.penColour);
    }
    canvas.setBrushStyle(BrushStyle::Clear);
    if (pass.fontColour) {
        canvas.setFontColour(*pass.fontColour);
    }
}

// The marker of sample `position`, whose value is lifted by `lift` for the mapping.
void drawTick(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
              MarkerObserver* observer, MarkerKind kind, std::int32_t position, std::int16_t value,
              std::int32_t lift) {
    const std::int32_t y = ValueToY(scene.plotWindow, value + lift, 0, scene.stacking.TotalSpan);
    const std::int32_t x = IndexToX(scene.plotWindow, position);
    const std::int64_t shifted = std::int64_t{y} + pass.shift;
    canvas.moveTo(x, saturateToInt32(shifted + pass.tick.fromDy));
    canvas.lineTo(x, saturateToInt32(shifted + pass.tick.toDy));
    if (observer != nullptr) {
        observer->marked(MarkerPoint{kind, position, value, x, y});
    }
}

}  // namespace

void drawRMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer) {
    startPass(canvas, scene, pass);
    forEachRPeak(scene.record.Channel1, Channel1Threshold(scene.record), [&](const Peak& peak) {
        drawTick(canvas, scene, pass, observer, MarkerKind::R, peak.position, peak.value, 0);
    });
}

void drawMMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer) {
    startPass(canvas, scene, pass);
    scene.mPeakTable.setEntry(1, 1);
    int next = 2;
    forEachMPeak(scene.record.Channel2, Channel2Threshold(scene.record), [&](const Peak& peak) {
        if (next <= kMPeakTableSize) {
            scene.mPeakTable.setEntry(next++, static_cast<std::int16_t>(peak.position));
        }
        drawTick(canvas, scene, pass, observer, MarkerKind::M, peak.position, peak.value,
                 scene.stacking.Channel2Offset);
    });
}

void drawZMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer) {
    startPass(canvas, scene, pass);
    const Channel& channel = scene.record.Channel2;
    walkZ(channel, scene.mPeakTable, [&](std::int32_t z) {
        drawTick(canvas, scene, pass, observer, MarkerKind::Z, z, channel.sampleAt(z),
                 scene.stacking.Channel2Offset);
    });
}

}  // namespace examview
