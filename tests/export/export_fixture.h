#pragma once

#include "export/export_content.h"
#include "record_builder.h"

namespace examview::testing {

// Every sample differs from its neighbours and the channels reach both ends of 16 bits, so
// that a sample moved, dropped or clipped shows; annotations on the first, second, a late and the
// last sample, and two at one sample.
inline ExportContent exportFixture(double rateHz) {
    RecordBuilder builder;
    for (int k = 1; k <= kSamplesPerChannel; ++k) {
        builder.sample(1, k, static_cast<std::int16_t>((k * 37) % 65536 - 32768));
        builder.sample(2, k, static_cast<std::int16_t>(k - 3500));
        builder.sample(3, k, static_cast<std::int16_t>(k % 2 == 0 ? 32767 : -32768));
    }
    ExportContent content;
    content.record = builder.record();
    content.patientName = "Шевченко Тарас";
    content.patientCode = "15";
    content.rate = sampleRateOf(rateHz);
    content.channels = defaultExportChannels();
    content.annotations = {{1, "R", 1, true},           {2, "B", 2, false},   {204, "C", 2, false},
                           {204, "X", 2, false},        {5001, "R", 1, true}, {6999, "B", 2, false},
                           {7000, "window Z", 2, false}};
    return content;
}

}  // namespace examview::testing
