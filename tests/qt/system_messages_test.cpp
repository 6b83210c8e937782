#include "qt/system_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "russian_locale.h"

namespace examview {
namespace {

// As the application object leaves it for a user of ru_RU.UTF-8: Russian messages, a decimal
// comma. Only the messages turn English.
TEST(SystemMessagesTest, MessagesTurnEnglishAndTheRestOfTheLocaleStaysTheUsers) {
    const testing::RussianLocale russian;
    ASSERT_TRUE(russian.active()) << testing::kNoRussianLocale;
    keepSystemMessagesEnglish();
    EXPECT_STREQ(std::strerror(ENOTDIR), "Not a directory");
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

}  // namespace
}  // namespace examview
