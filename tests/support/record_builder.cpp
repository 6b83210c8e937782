#include "record_builder.h"

#include <iconv.h>

#include <fstream>
#include <stdexcept>

namespace examview::testing {

RecordBuilder::RecordBuilder() : m_bytes(kRecordSize, 0) {}

RecordBuilder& RecordBuilder::int16(std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes.at(offset) = static_cast<std::uint8_t>(bits & 0xFF);
    m_bytes.at(offset + 1) = static_cast<std::uint8_t>(bits >> 8);
    return *this;
}

RecordBuilder& RecordBuilder::text(std::size_t offset, const std::string& bytes, int lengthByte) {
    if (bytes.size() > 255) {
        throw std::invalid_argument("a text field holds at most 255 bytes");
    }
    m_bytes.at(offset) = static_cast<std::uint8_t>(lengthByte < 0 ? bytes.size() : lengthByte);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        m_bytes.at(offset + 1 + i) = static_cast<std::uint8_t>(bytes[i]);
    }
    return *this;
}

RecordBuilder& RecordBuilder::examinationHeader() {
    return recordDate("12.03.2021")
        .electrodeDistance(30)
        .height(175)
        .weight(75)
        .systolicPressure(120)
        .diastolicPressure(80);
}

RecordBuilder& RecordBuilder::sample(int channel, int k, std::int16_t value) {
    if (channel < 1 || channel > 3 || k < 1 || k > kSamplesPerChannel) {
        throw std::out_of_range("no such sample");
    }
    const std::size_t channelOffset = 526 + static_cast<std::size_t>(channel - 1) * 14000;
    return int16(channelOffset + 2 * static_cast<std::size_t>(k - 1), value);
}

RecordBuilder& RecordBuilder::fill(int channel, std::int16_t value) {
    for (int k = 1; k <= kSamplesPerChannel; ++k) {
        sample(channel, k, value);
    }
    return *this;
}

RecordBuilder& RecordBuilder::byte(std::size_t offset, std::uint8_t value) {
    m_bytes.at(offset) = value;
    return *this;
}

void RecordBuilder::writeTo(const std::string& path, std::size_t extraBytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()),
              static_cast<std::streamsize>(m_bytes.size()));
    const std::string extra(extraBytes, '\xAA');
    out.write(extra.data(), static_cast<std::streamsize>(extra.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string encodeCodePage(const std::string& utf8, const char* codePage) {
    iconv_t handle = iconv_open(codePage, "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no converter");
    }
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(handle);
    if (result == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("text not encodable in " + std::string(codePage));
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace examview::testing
