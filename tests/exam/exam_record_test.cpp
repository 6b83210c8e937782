#include "exam/exam_record.h"

#include <gtest/gtest.h>

#include "record_builder.h"

namespace examview {
namespace {

using testing::RecordBuilder;

TEST(ExamRecordTest, DecodesEveryFieldAtItsOffset) {
    RecordBuilder builder;
    builder.regNumber(1024)
        .recordDate("12.03")
        .patientName("abc")
        .electrodeDistance(35)
        .chestGirth(96)
        .height(178)
        .weight(82)
        .systolicPressure(125)
        .diastolicPressure(80)
        .sample(1, 1, 11)
        .sample(1, 7000, 17)
        .sample(2, 1, 21)
        .sample(2, 7000, 27)
        .sample(3, 1, 31)
        .sample(3, 7000, 37);
    const ExamRecord record = builder.record();
    EXPECT_EQ(record.RegNumber, 1024);
    EXPECT_EQ(record.RecordDate.text(), "12.03");
    EXPECT_EQ(record.PatientName.text(), "abc");
    EXPECT_EQ(record.ElectrodeDistance, 35);
    EXPECT_EQ(record.ChestGirth, 96);
    EXPECT_EQ(record.Height, 178);
    EXPECT_EQ(record.Weight, 82);
    EXPECT_EQ(record.SystolicPressure, 125);
    EXPECT_EQ(record.DiastolicPressure, 80);
    EXPECT_EQ(record.Channel1.sampleAt(1), 11);
    EXPECT_EQ(record.Channel1.sampleAt(7000), 17);
    EXPECT_EQ(record.Channel2.sampleAt(1), 21);
    EXPECT_EQ(record.Channel2.sampleAt(7000), 27);
    EXPECT_EQ(record.Channel3.sampleAt(1), 31);
    EXPECT_EQ(record.Channel3.sampleAt(7000), 37);
}

TEST(ExamRecordTest, NumbersAreSignedLittleEndian) {
    struct Case {
        std::uint8_t low, high;
        std::int16_t value;
    };
    for (const Case& c : {Case{0xFF, 0xFF, -1}, Case{0x00, 0x80, -32768}, Case{0xFF, 0x7F, 32767},
                          Case{0x34, 0x12, 0x1234}}) {
        RecordBuilder builder;
        builder.byte(0, c.low).byte(1, c.high);          // RegNumber
        builder.byte(524, c.low).byte(525, c.high);      // DiastolicPressure
        builder.byte(14526, c.low).byte(14527, c.high);  // Channel2[1]
        const ExamRecord record = builder.record();
        EXPECT_EQ(record.RegNumber, c.value);
        EXPECT_EQ(record.DiastolicPressure, c.value);
        EXPECT_EQ(record.Channel2.sampleAt(1), c.value);
    }
}

TEST(ExamRecordTest, TextIsItsLengthByteOfCharacters) {
    // Length 0: empty, whatever follows.
    EXPECT_EQ(RecordBuilder().recordDate("junk", 0).record().RecordDate.text(), "");
    // Length 2: the rest of the field does not count.
    EXPECT_EQ(RecordBuilder().patientName("abcdef", 2).record().PatientName.text(), "ab");
    // Length 255 fills the whole field, up to the byte before the next field.
    const std::string full(255, 'x');
    RecordBuilder builder;
    builder.recordDate(full).byte(258, 3);  // the next field's length byte
    EXPECT_EQ(builder.record().RecordDate.text(), full);
}

}  // namespace
}  // namespace examview
