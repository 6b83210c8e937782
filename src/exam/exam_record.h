#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace examview {

constexpr std::size_t kRecordSize = 56544;
constexpr int kSamplesPerChannel = 7000;

// One channel of an examination. Samples are numbered 1 to 7000 everywhere in the system;
// `sampleAt` takes that numbering so that no caller converts by hand.
struct Channel {
    std::array<std::int16_t, kSamplesPerChannel> samples{};

    std::int16_t sampleAt(int k) const { return samples[static_cast<std::size_t>(k - 1)]; }
};

// A 256-byte field of the record: a length byte L, then L characters, then bytes that mean
// nothing. The field keeps the stored bytes; `text` gives the L characters undecoded.
struct LengthPrefixedText {
    std::array<std::uint8_t, 256> field{};

    std::string text() const {
        return std::string(field.begin() + 1, field.begin() + 1 + field[0]);
    }
};

// The examination as read from the first record of a data file. The 14018 bytes after the
// third channel are read with the record but never looked at, so they are not kept.
struct ExamRecord {
    std::int16_t RegNumber = 0;
    LengthPrefixedText RecordDate;
    LengthPrefixedText PatientName;
    std::int16_t ElectrodeDistance = 0;
    std::int16_t ChestGirth = 0;
    std::int16_t Height = 0;
    std::int16_t Weight = 0;
    std::int16_t SystolicPressure = 0;
    std::int16_t DiastolicPressure = 0;
    Channel Channel1;
    Channel Channel2;
    Channel Channel3;
};

// Channel 1, 2 or 3 of the record.
inline const Channel& channelOf(const ExamRecord& record, int channel) {
    return channel == 1 ? record.Channel1 : (channel == 2 ? record.Channel2 : record.Channel3);
}

// Decodes the first kRecordSize bytes at `bytes`, field by field, little-endian.
ExamRecord decodeExamRecord(const std::uint8_t* bytes);
// The same into `record`, every field of it.
void decodeExamRecord(const std::uint8_t* bytes, ExamRecord& record);

}  // namespace examview
