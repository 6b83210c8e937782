#include "exam/exam_record.h"

#include <algorithm>

namespace examview {

namespace {

constexpr std::size_t kRegNumberOffset = 0;
constexpr std::size_t kRecordDateOffset = 2;
constexpr std::size_t kPatientNameOffset = 258;
constexpr std::size_t kElectrodeDistanceOffset = 514;
constexpr std::size_t kChestGirthOffset = 516;
constexpr std::size_t kHeightOffset = 518;
constexpr std::size_t kWeightOffset = 520;
constexpr std::size_t kSystolicPressureOffset = 522;
constexpr std::size_t kDiastolicPressureOffset = 524;
constexpr std::size_t kChannel1Offset = 526;
constexpr std::size_t kChannel2Offset = 14526;
constexpr std::size_t kChannel3Offset = 28526;

std::int16_t int16At(const std::uint8_t* bytes, std::size_t offset) {
    const auto low = static_cast<std::uint16_t>(bytes[offset]);
    const auto high = static_cast<std::uint16_t>(bytes[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// The fields are filled where they lie: a record is too large to build in parts and copy.
void textAt(const std::uint8_t* bytes, std::size_t offset, LengthPrefixedText& text) {
    std::copy_n(bytes + offset, text.field.size(), text.field.begin());
}

void channelAt(const std::uint8_t* bytes, std::size_t offset, Channel& channel) {
    for (std::size_t k = 0; k < channel.samples.size(); ++k) {
        channel.samples[k] = int16At(bytes, offset + 2 * k);
    }
}

}  // namespace

ExamRecord decodeExamRecord(const std::uint8_t* bytes) {
    ExamRecord record;
    decodeExamRecord(bytes, record);
    return record;
}

void decodeExamRecord(const std::uint8_t* bytes, ExamRecord& record) {
    record.RegNumber = int16At(bytes, kRegNumberOffset);
    textAt(bytes, kRecordDateOffset, record.RecordDate);
    textAt(bytes, kPatientNameOffset, record.PatientName);
    record.ElectrodeDistance = int16At(bytes, kElectrodeDistanceOffset);
    record.ChestGirth = int16At(bytes, kChestGirthOffset);
    record.Height = int16At(bytes, kHeightOffset);
    record.Weight = int16At(bytes, kWeightOffset);
    record.SystolicPressure = int16At(bytes, kSystolicPressureOffset);
    record.DiastolicPressure = int16At(bytes, kDiastolicPressureOffset);
    channelAt(bytes, kChannel1Offset, record.Channel1);
    channelAt(bytes, kChannel2Offset, record.Channel2);
    channelAt(bytes, kChannel3Offset, record.Channel3);
}

}  // namespace examview
