#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exam/exam_record.h"

namespace examview::testing {

// Builds the bytes of an examination record: samples by number, header fields by name, texts
// as raw bytes with their length byte. Everything not set is zero.
class RecordBuilder {
  public:
    RecordBuilder();

    RecordBuilder& regNumber(std::int16_t value) { return int16(0, value); }
    RecordBuilder& electrodeDistance(std::int16_t value) { return int16(514, value); }
    RecordBuilder& chestGirth(std::int16_t value) { return int16(516, value); }
    RecordBuilder& height(std::int16_t value) { return int16(518, value); }
    RecordBuilder& weight(std::int16_t value) { return int16(520, value); }
    RecordBuilder& systolicPressure(std::int16_t value) { return int16(522, value); }
    RecordBuilder& diastolicPressure(std::int16_t value) { return int16(524, value); }
    // The stored bytes of a text; the length byte is their count unless given.
    RecordBuilder& recordDate(const std::string& bytes, int lengthByte = -1) {
        return text(2, bytes, lengthByte);
    }
    RecordBuilder& patientName(const std::string& bytes, int lengthByte = -1) {
        return text(258, bytes, lengthByte);
    }
    // A header that passes every examination check: a date, an electrode distance of 30 cm,
    // 175 cm, 75 kg, 120/80 mmHg (the placeholders of the shared recordings' headers).
    RecordBuilder& examinationHeader();
    // Sample k (1 to 7000) of channel 1, 2 or 3.
    RecordBuilder& sample(int channel, int k, std::int16_t value);
    // Every sample of a channel.
    RecordBuilder& fill(int channel, std::int16_t value);
    RecordBuilder& byte(std::size_t offset, std::uint8_t value);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    ExamRecord record() const { return decodeExamRecord(m_bytes.data()); }
    // Writes the record to `path`, followed by `extraBytes` bytes of 0xAA.
    void writeTo(const std::string& path, std::size_t extraBytes = 0) const;

  private:
    RecordBuilder& int16(std::size_t offset, std::int16_t value);
    RecordBuilder& text(std::size_t offset, const std::string& bytes, int lengthByte);

    std::vector<std::uint8_t> m_bytes;
};

// Text in UTF-8 encoded to a code page's bytes ("CP866", "CP1251").
std::string encodeCodePage(const std::string& utf8, const char* codePage);

}  // namespace examview::testing
