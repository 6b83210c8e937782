#pragma once

#include <array>
#include <string>

#include "exam/exam_record.h"

namespace examview {

constexpr int kHeaderRows = 9;

// The texts of the nine header boxes, in UTF-8, row 1 (registration number) first.
using HeaderTexts = std::array<std::string, kHeaderRows>;

// The captions of the header rows, as the window's labels show them.
extern const HeaderTexts kHeaderCaptions;

HeaderTexts headerTexts(const ExamRecord& record);

// The patient name as shown: its stored characters cut at the first NUL and to at most 30
// characters, decoded from code page 866.
std::string patientNameText(const LengthPrefixedText& name);

// The record date as shown: its characters decoded from code page 1251, the code page of every
// text of the window. A text box ends its text at a NUL.
std::string recordDateText(const LengthPrefixedText& date);

}  // namespace examview
