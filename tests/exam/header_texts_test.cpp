#include "exam/header_texts.h"

#include <gtest/gtest.h>

#include "record_builder.h"

namespace examview {
namespace {

using testing::encodeCodePage;
using testing::RecordBuilder;

TEST(HeaderTextsTest, NumbersAndTextsInRowOrder) {
    RecordBuilder builder;
    builder.regNumber(-5)
        .recordDate(encodeCodePage("12 марта 2024 г.", "CP1251"))
        .patientName(encodeCodePage("Иванов Иван", "CP866"))
        .electrodeDistance(35)
        .chestGirth(-32768)
        .height(32767)
        .weight(0)
        .systolicPressure(-1)
        .diastolicPressure(80);
    const HeaderTexts expected = {
        "-5", "12 марта 2024 г.", "Иванов Иван", "35", "-32768", "32767", "0", "-1", "80"};
    EXPECT_EQ(headerTexts(builder.record()), expected);
}

TEST(HeaderTextsTest, PatientNameIsCutAtNulAndThirtyCharacters) {
    const std::string thirty = encodeCodePage("АбвгдеёжзийклмнопрстуфхцчшщъыЭ", "CP866");
    ASSERT_EQ(thirty.size(), 30u);
    const struct {
        std::string stored;
        std::string shown;
    } cases[] = {
        {thirty, "АбвгдеёжзийклмнопрстуфхцчшщъыЭ"},
        {thirty + encodeCodePage("Ю", "CP866"), "АбвгдеёжзийклмнопрстуфхцчшщъыЭ"},
        {encodeCodePage("Пётр", "CP866") + std::string(1, '\0') + "junk", "Пётр"},
        {"", ""},
        // Code page 866 has box drawing where code page 1251 has letters.
        {"\xB3\xC4", "│─"},
    };
    for (const auto& c : cases) {
        RecordBuilder builder;
        builder.patientName(c.stored);
        EXPECT_EQ(patientNameText(builder.record().PatientName), c.shown);
    }
}

TEST(HeaderTextsTest, RecordDateHasNoLengthLimit) {
    const std::string date = encodeCodePage(std::string(100, 'x') + "Дата", "CP1251");
    RecordBuilder builder;
    builder.recordDate(date);
    EXPECT_EQ(recordDateText(builder.record().RecordDate), std::string(100, 'x') + "Дата");
    // A byte that code page 1251 leaves undefined still shows as something.
    builder.recordDate("a\x98z");
    EXPECT_EQ(recordDateText(builder.record().RecordDate), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace examview
