/*
 * Puts English messages into Russian by matching them against a table of patterns. knownRussian
 * tries the whole text against the table, then as a list split at "; ", then as a warning after
 * the name of a corrections file, and calls itself on the pieces, so messages nested in messages
 * are put into Russian too. russianMessage falls back to the English text after a lead-in when
 * nothing fits. The patterns are compiled once, at the first message, and shared by later calls.
 */
#include "examreview_app/russian_messages.h"

#include <optional>
#include <regex>
#include <utility>
#include <vector>

#include "review_page/rate_warning_text.h"
#include "review_page/reason_texts.h"

namespace examview {

namespace {

// Before a message that has no Russian text yet.
const std::string kOtherLeadIn = "подробности: ";

struct Wording {
    // Must match the whole message, not a piece of it: "missing" and "missing or empty" therefore
    // need no particular order in the table.
    std::regex english;
    // The Russian text, $1, $2, ... the parts the English one matched.
    const char* russian;
};

// The order of the table matters, as the first pattern that fits wins. "not an examination: (\d+)
// bytes, where ..." has to stand before "not an examination: (.*)", which would take the same
// text. The groups are greedy: in "cannot read a: b: Permission denied" the first takes "a: b" and
// the second "Permission denied". The English side has to follow the wording of the messages to
// the letter, since a changed comma is enough to miss.
std::vector<Wording> wordings() {
    const std::pair<const char*, const char*> texts[] = {
        // Reading an examination.
        {"File not found", "файл не найден"},
        {"Invalid filename", "неверное имя файла"},
        {"Too many open files", "открыто слишком много файлов"},
        {"File access denied", "нет доступа к файлу"},
        {"Read beyond end of file", "чтение за концом файла"},
        {"Disk full", "диск заполнен"},
        {"I/O error (-?\\d+)", "ошибка ввода-вывода $1"},
        {"is a folder, not an examination", "это папка, а не обследование"},
        {"not an examination: (\\d+) bytes, where an examination holds (\\d+)",
         "не обследование: $1 байт, а обследование занимает $2"},
        // The examination check: what failed of it, one after another.
        {"not an examination: (.*)", "не обследование: $1"},
        {"may not be an examination: (.*)", "возможно, это не обследование: $1"},
        {"(\\d+) bytes where an examination holds (\\d+)", "$1 байт, а обследование занимает $2"},
        {"the record date is no date", "дата записи — не дата"},
        {"the patient name is no text", "имя пациента — не текст"},
        {"electrode distance (-?\\d+) cm outside (\\d+)-(\\d+) cm",
         "расстояние между электродами $1 см вне $2–$3 см"},
        {"height (-?\\d+) cm outside (\\d+)-(\\d+) cm", "рост $1 см вне $2–$3 см"},
        {"weight (-?\\d+) kg outside (\\d+)-(\\d+) kg", "вес $1 кг вне $2–$3 кг"},
        {"systolic pressure (-?\\d+) mmHg outside (\\d+)-(\\d+) mmHg",
         "систолическое давление $1 мм рт. ст. вне $2–$3 мм рт. ст."},
        {"diastolic pressure (-?\\d+) mmHg outside (\\d+)-(\\d+) mmHg",
         "диастолическое давление $1 мм рт. ст. вне $2–$3 мм рт. ст."},
        // Reading and writing files.
        {"cannot read (.*): (.*)", "не удалось прочитать $1: $2"},
        {"cannot write (.*): (.*)", "не удалось записать $1: $2"},
        {"No such file or directory", "нет такого файла или папки"},
        {"Permission denied", "нет доступа"},
        {"Is a directory", "это папка"},
        {"Not a directory", "не папка"},
        {"Read-only file system", "файловая система только для чтения"},
        {"No space left on device", "на диске нет места"},
        {"(.*): a folder, not a file", "$1: папка, а не файл"},
        {"(.*): a device, not a file", "$1: устройство, а не файл"},
        {"(.*): a link to (.*), which is not there", "$1: ссылка на $2, которого нет"},
        // A corrections file that cannot be used.
        {"(.*): nested deeper than (\\d+) levels, not a corrections file",
         "$1: вложенность глубже $2 уровней, это не файл исправлений"},
        {"(.*): the key \"(.*)\" twice in one object, not a corrections file",
         "$1: ключ \"$2\" дважды в одном объекте, это не файл исправлений"},
        {"(.*): larger than the 16 MB a corrections file may hold",
         "$1: больше 16 МБ, допустимых для файла исправлений"},
        {"(.*): not a regular file", "$1: не обычный файл"},
        {"(.*): no such corrections file", "$1: нет такого файла исправлений"},
        {"(.*): empty, not a corrections file", "$1: файл пуст, это не файл исправлений"},
        {"(.*): not valid JSON: ends before the text is complete",
         "$1: не JSON: текст обрывается, не завершившись"},
        {"(.*): not valid JSON at byte (\\d+)", "$1: не JSON: ошибка в байте $2"},
        {"(.*): not valid JSON: a number too large", "$1: не JSON: слишком большое число"},
        {"(.*): not a corrections file \\(no \"format\": \"(.*)\"\\)",
         "$1: не файл исправлений (нет \"format\": \"$2\")"},
        {"(.*): made by a later Examview \\(version (\\d+)\\); this one reads version (\\d+)",
         "$1: записан более новой версией Examview (формат $2), эта читает формат $3"},
        {"(.*): (beats\\[\\d+\\]): the beat at R (\\d+) is corrected twice",
         "$1: $2: удар с R в отсчёте $3 исправлен дважды"},
        {"(.*): ([^:]+): missing", "$1: $2: нет значения"},
        {"(.*): ([^:]+): missing or empty", "$1: $2: нет значения или оно пусто"},
        {"(.*): ([^:]+): not a text", "$1: $2: не текст"},
        {"(.*): ([^:]+): not an object", "$1: $2: не объект"},
        {"(.*): ([^:]+): not a list", "$1: $2: не список"},
        {"(.*): ([^:]+): not true or false", "$1: $2: не true и не false"},
        {"(.*): ([^:]+): not a whole number", "$1: $2: не целое число"},
        {"(.*): ([^:]+): (-?\\d+) outside (-?\\d+)\\.\\.(-?\\d+)", "$1: $2: $3 вне $4..$5"},
        {"(.*): ([^:]+): outside (-?\\d+)\\.\\.(-?\\d+)", "$1: $2: вне $3..$4"},
        {"(.*): ([^:]+): the rate must be from (\\S+) Hz to (\\S+) MHz",
         "$1: $2: частота должна быть от $3 Гц до $4 МГц"},
        // What of a corrections file did not fit.
        {"(.*)unknown key \"(.*)\" ignored", "$1неизвестный ключ \"$2\" пропущен"},
        {"the corrections were made at (.*) Hz, the analysis runs at (.*) Hz: their points are "
         "applied to the same samples",
         "исправления сделаны при $1 Гц, анализ идёт при $2 Гц: их точки поставлены на те же "
         "отсчёты"},
        {"the corrections were made for the B rule \"(.*)\", the analysis uses \"(.*)\": they "
         "are applied as they stand",
         "исправления сделаны для правила B \"$1\", анализ идёт по \"$2\": они применены как "
         "есть"},
        {"no beat is found at R (\\d+) any more: its corrections \\((.*)\\) are not applied",
         "удара с R в отсчёте $1 больше нет: его исправления ($2) не применены"},
        {"the beat at R (\\d+): corrected (\\w) (-?\\d+) lies outside the record "
         "\\((\\d+)\\.\\.(\\d+)\\): not applied",
         "удар с R в отсчёте $1: исправленная точка $2 $3 вне записи ($4..$5), не применена"},
        {"the beat at R (\\d+): the corrections contradict the order of its points \\((.*)\\): it "
         "is set aside",
         "удар с R в отсчёте $1: исправления нарушают порядок его точек ($2): он отложен"},
        {"the averaged beat: the corrections contradict the order of its points \\((.*) samples "
         "after R\\): not applied",
         "усреднённый удар: исправления нарушают порядок его точек ($1 отсч. после R): не "
         "применены"},
        {"the averaged beat holds no beat: its corrections \\((.*)\\) are not applied",
         "в усреднённом ударе нет ни одного удара: его исправления ($1) не применены"},
        {"the averaged beat: corrected (\\w) (-?\\d+) samples after R lies outside the average "
         "\\((-?\\d+)\\.\\.(-?\\d+)\\): not applied",
         "усреднённый удар: исправленная точка $1 в $2 отсч. после R вне среднего ($3..$4), не "
         "применена"},
    };
    std::vector<Wording> known;
    for (const auto& [english, russian] : texts) {
        // Keeping the bare pointer is fine after the array is gone: it points to a string literal,
        // which lives as long as the program.
        known.push_back(Wording{std::regex(english), russian});
    }
    return known;
}

// The words of a correction's points listed in a warning ("b 1262, set aside") and of points
// out of order ("b 1262 after c 1250").
std::string russianList(std::string text) {
    // The digit before "after" or "on", and the single letter behind it, tie these words to
    // points: "b 1262 after c 1250" becomes "b 1262 после c 1250", while an "after" between
    // ordinary words stays.
    static const std::pair<std::regex, const char*> words[] = {
        {std::regex("set aside"), "отложен"},
        {std::regex("(\\d) after (\\w) "), "$1 после $2 "},
        {std::regex("(\\d) on (\\w) "), "$1 на $2 "}};
    for (const auto& [english, russian] : words) {
        text = std::regex_replace(text, english, russian);
    }
    return text;
}

// `text` in Russian when it is a known message, a list of them ("a; b") or a corrections file's
// name before one; empty otherwise.
std::optional<std::string> knownRussian(const std::string& text) {
    // Made at the first message: most windows show none.
    static const std::vector<Wording> known = wordings();
    // The table comes before the split at "; " below, because one message holds a "; " of its own:
    // "... (version 3); this one reads version 2" would otherwise be cut into halves that match
    // nothing.
    for (const Wording& wording : known) {
        std::smatch parts;
        if (std::regex_match(text, parts, wording.english)) {
            // Fills $1, $2 and so on with the English parts as they were matched. In "cannot read
            // a.dat: Permission denied" this gives "не удалось прочитать a.dat: Permission
            // denied", and the loop below then turns the reason into "нет доступа".
            std::string russian = parts.format(wording.russian);
            // A part that is itself a known message (a reason after a file's name, the checks
            // that failed) in Russian too; a corrections list with its words.
            for (std::size_t i = parts.size(); i-- > 1;) {
                // The loop runs from the last group down to 1. Group 0 is the whole text, and
                // calling knownRussian on it would never end.
                const std::string part = parts[i].str();
                if (const std::optional<std::string> inner = knownRussian(part);
                    !part.empty() && inner) {
                    // Looks for the English part from the end, which suits reasons that stand
                    // last. A Russian text in the table must therefore contain each group that can
                    // itself be a known message: if rfind found nothing, replace would throw
                    // std::out_of_range.
                    russian.replace(russian.rfind(part), part.size(), *inner);
                }
            }
            // Done last, on the finished sentence, because the lists of points arrive inside a
            // group that is no known message itself: "(b 1262, set aside)" becomes "(b 1262,
            // отложен)".
            return russianList(russian);
        }
    }
    // Cuts at the first "; " and leaves the others to the recursion: "a; b; c" is read as "a" and
    // "b; c". The failed checks after "not an examination: " come here as the inner part of that
    // message.
    if (const std::size_t split = text.find("; "); split != std::string::npos) {
        const std::optional<std::string> first = knownRussian(text.substr(0, split));
        const std::optional<std::string> rest = knownRussian(text.substr(split + 2));
        // All or nothing: one unknown item makes the whole list unknown, so a list is not left
        // half in each language. A list that was a group of a known message then stays in English
        // inside the Russian sentence.
        return first && rest ? std::optional<std::string>(*first + "; " + *rest) : std::nullopt;
    }
    // A corrections file's name before what it warns of: "e.beats.json: ...".
    static const std::regex namedWarning("(.+\\.beats\\.json): (.+)");
    // Reached for warnings whose pattern has no place for a file name, such as "e.beats.json: the
    // averaged beat holds no beat: ...". The name is kept as it is and the rest is looked up
    // alone; if the rest is unknown, the whole text counts as unknown.
    if (std::smatch named; std::regex_match(text, named, namedWarning)) {
        if (const std::optional<std::string> warning = knownRussian(named[2].str())) {
            return named[1].str() + ": " + *warning;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string russianMessage(const std::string& message) {
    // An unknown message is passed on word for word after the lead-in, so a new or reworded one
    // still reaches the user, though in English.
    return knownRussian(message).value_or(kOtherLeadIn + message);
}

// The functions are given by position, so their order has to follow that of WarningWords.
WarningWords russianWarningWords() {
    return WarningWords{russianMessage, rateWarningNote, implausibleMarksText};
}

}  // namespace examview
