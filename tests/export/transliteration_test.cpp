#include "export/transliteration.h"

#include <gtest/gtest.h>

namespace examview {
namespace {

TEST(TransliterationTest, RussianNamesByBgnPcgn) {
    const std::pair<const char*, const char*> cases[] = {
        {"Шевченко", "Shevchenko"},
        {"Покровская", "Pokrovskaya"},
        {"Щукин", "Shchukin"},
        {"Чайковский", "Chaykovskiy"},
        {"Цой", "Tsoy"},
        {"Хрущёв", "Khrushchev"},
        {"Юлия", "Yuliya"},
        {"Ёлкин", "Yelkin"},
        {"Мясоедов", "Myasoyedov"},
        {"Ольга Кузьмина", "Olga Kuzmina"},
        {"Подъячев", "Podyachev"},
        {"ИВАНОВ", "IVANOV"},
        {"Сидоров-Петров", "Sidorov-Petrov"},
        {"O'Brien", "O'Brien"},
        {"Zoë 李", "Zoe li"},
    };
    for (const auto& [cyrillic, latin] : cases) {
        EXPECT_EQ(toAscii(cyrillic), latin) << cyrillic;
    }
}

}  // namespace
}  // namespace examview
