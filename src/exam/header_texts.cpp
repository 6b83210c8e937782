#include "exam/header_texts.h"

#include "exam/code_pages.h"

namespace examview {

namespace {

constexpr std::size_t kPatientNameShown = 30;

std::string upToNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

const HeaderTexts kHeaderCaptions = {
    "Регистрационный номер:",   "Дата записи:", "ФИО:", "Расстояние между электр:",
    "Обхват грудной клетки:",   "Рост:",        "Вес:", "Систолическое давление:",
    "Диастолическое давление:",
};

std::string patientNameText(const LengthPrefixedText& name) {
    return decodeCodePage(upToNul(name.text()).substr(0, kPatientNameShown), CodePage::Oem866);
}

std::string recordDateText(const LengthPrefixedText& date) {
    return decodeCodePage(upToNul(date.text()), CodePage::Ansi1251);
}

HeaderTexts headerTexts(const ExamRecord& record) {
    return {std::to_string(record.RegNumber),        recordDateText(record.RecordDate),
            patientNameText(record.PatientName),     std::to_string(record.ElectrodeDistance),
            std::to_string(record.ChestGirth),       std::to_string(record.Height),
            std::to_string(record.Weight),           std::to_string(record.SystolicPressure),
            std::to_string(record.DiastolicPressure)};
}

}  // namespace examview
