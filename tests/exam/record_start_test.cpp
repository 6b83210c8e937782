#include "exam/record_start.h"

#include <gtest/gtest.h>

namespace examview {
namespace {

TEST(RecordStartTest, TheFormsWrittenOnExaminations) {
    const struct {
        const char* text;
        RecordStart start;
    } cases[] = {
        {"12 марта 2024 г.", {2024, 3, 12, 0, 0, 0}},
        {"1 Мая 2023", {2023, 5, 1, 0, 0, 0}},
        {"3 сент. 2021 г.", {2021, 9, 3, 0, 0, 0}},
        {"12.03.2024", {2024, 3, 12, 0, 0, 0}},
        {"12.03.24", {2024, 3, 12, 0, 0, 0}},
        {"05.11.99", {1999, 11, 5, 0, 0, 0}},
        {"№ 15 от 12.03.2024", {2024, 3, 12, 0, 0, 0}},
        {"12.03.2024 14 ч. 05 мин.", {2024, 3, 12, 14, 5, 0}},
        {"12 декабря 2024 г., 9 ч 30 мин", {2024, 12, 12, 9, 30, 0}},
        {"29.02.2024 08:15:30", {2024, 2, 29, 8, 15, 30}},
    };
    for (const auto& c : cases) {
        const std::optional<RecordStart> start = recordStart(c.text);
        ASSERT_TRUE(start) << c.text;
        EXPECT_EQ(std::tie(start->year, start->month, start->day, start->hour, start->minute,
                           start->second),
                  std::tie(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
                           c.start.second))
            << c.text;
    }
}

TEST(RecordStartTest, NoDateWhereTheTextHoldsNoRealOne) {
    for (const char* text : {"", "вчера утром", "№ 15", "31.02.2024", "12.13.2024",
                             "12 мартобря 2024", "01.01.1984", "03.2024", "\xff\xfe"}) {
        EXPECT_FALSE(recordStart(text)) << text;
    }
}

TEST(RecordStartTest, AnImpossibleTimeKeepsTheDateAtMidnight) {
    const std::optional<RecordStart> start = recordStart("12.03.2024 25:70");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->day, 12);
    EXPECT_EQ(start->hour, 0);
    EXPECT_EQ(start->minute, 0);
}

}  // namespace
}  // namespace examview
