/*
 * Checks how an input is judged to be an examination or not. Eight checks look at the input's
 * size, the record date, the patient name and five header numbers; failedExaminationChecks lists
 * the ones that fail, and examinationWarning turns that list into no text, a warning or an
 * ExamInputError. Records come from RecordBuilder, which the tests start from a header that passes
 * and then spoil field by field. The last test goes through the reading functions with real files
 * and a pipe, since the size check needs the length of the whole input and not just of the record.
 */
#include "exam/examination_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "exam/exam_file.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::RecordBuilder;

// The default size is the right one, so the size check passes unless a test asks for another.
std::vector<std::string> failed(const RecordBuilder& builder, std::uint64_t bytes = kRecordSize) {
    return failedExaminationChecks(builder.record(), bytes);
}

TEST(ExaminationCheckTest, EachHeaderNumberPassesToItsLimitsAndFailsOneBeyond) {
    using Setter = RecordBuilder& (RecordBuilder::*)(std::int16_t);
    const struct {
        // A pointer to the builder's setter lets one loop drive five different fields.
        Setter set;
        std::int16_t low;
        std::int16_t high;
        const char* failure;  // at one above `high`
    } numbers[] = {
        {&RecordBuilder::electrodeDistance, 5, 100, "electrode distance 101 cm outside 5-100 cm"},
        {&RecordBuilder::height, 40, 250, "height 251 cm outside 40-250 cm"},
        {&RecordBuilder::weight, 2, 400, "weight 401 kg outside 2-400 kg"},
        {&RecordBuilder::systolicPressure, 40, 300,
         "systolic pressure 301 mmHg outside 40-300 mmHg"},
        {&RecordBuilder::diastolicPressure, 10, 250,
         "diastolic pressure 251 mmHg outside 10-250 mmHg"},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.failure);
        // Builds a fresh record for every value, so a single number is out of place and exactly
        // one failure may appear.
        const auto with = [&](std::int16_t value) {
            RecordBuilder builder;
            (builder.examinationHeader().*number.set)(value);
            return failed(builder);
        };
        EXPECT_TRUE(with(number.low).empty());
        EXPECT_TRUE(with(number.high).empty());
        // The subtraction is done in int, hence the cast back: 5 becomes 4 for the electrode
        // distance. Below the limit the failures are only counted; the wording is compared above
        // it.
        EXPECT_EQ(with(static_cast<std::int16_t>(number.low - 1)).size(), 1u);
        EXPECT_EQ(with(static_cast<std::int16_t>(number.high + 1)),
                  std::vector<std::string>{number.failure});
    }
}

TEST(ExaminationCheckTest, TheDateReadsAsADateAndTheNameIsText) {
    // The name is stored in CP866 but the date in CP1251, so the two are encoded differently.
    const std::string name = testing::encodeCodePage("Иванов Иван ё №", "CP866");
    // The names probe both sides of each edge: 0x20 and 0x7E pass while 0x1F and 0x7F fail, and
    // 0xAF and 0xE0 pass while 0xB0 and 0xDF, box-drawing characters in CP866, fail. An empty name
    // is accepted, an empty date is not, and 31.02 fails as a day that does not exist.
    const struct {
        std::string date;
        std::string name;
        std::vector<std::string> failed;
    } cases[] = {
        {"12 марта 2024 г.", name, {}},
        {"12.03.24", "", {}},
        {"", name, {"the record date is no date"}},
        {"31.02.2024", name, {"the record date is no date"}},
        // The name's characters up to a NUL count, as the window shows them.
        {"12.03.2024", std::string("Ivanov\0\x01\xB0", 9), {}},
        {"12.03.2024", " ~\x80\xAF\xE0\xFF", {}},
        {"12.03.2024", "Ivanov\x1F", {"the patient name is no text"}},
        {"12.03.2024", "Ivanov\x7F", {"the patient name is no text"}},
        {"12.03.2024", "Ivanov\xB0", {"the patient name is no text"}},
        {"12.03.2024", "Ivanov\xDF", {"the patient name is no text"}},
        {"12.03.2024", "Ivanov\n", {"the patient name is no text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date + " / " + c.name);
        RecordBuilder builder;
        builder.examinationHeader()
            .recordDate(testing::encodeCodePage(c.date, "CP1251"))
            .patientName(c.name);
        EXPECT_EQ(failed(builder), c.failed);
    }
}

TEST(ExaminationCheckTest, MostChecksFailingMakeAnErrorAndFewerAWarning) {
    RecordBuilder builder;
    builder.examinationHeader();
    EXPECT_EQ(examinationWarning(builder.record(), kRecordSize), "");
    EXPECT_EQ(examinationWarning(builder.record(), kRecordSize + 1),
              "may not be an examination: 56545 bytes where an examination holds 56544");
    // Four of the eight checks fail: a warning that names them.
    builder.recordDate("").height(0).weight(0);
    // Four of eight is not yet more than half, so the call returns text and does not throw. The
    // faults are listed in a fixed order, with the size first and the name last.
    EXPECT_EQ(
        examinationWarning(builder.record(), kRecordSize + 1),
        "may not be an examination: 56545 bytes where an examination holds 56544; the "
        "record date is no date; height 0 cm outside 40-250 cm; weight 0 kg outside 2-400 kg");
    // Five: no examination.
    builder.patientName("\x01");
    try {
        examinationWarning(builder.record(), kRecordSize + 1);
        ADD_FAILURE() << "no error";
    } catch (const ExamInputError& error) {
        EXPECT_STREQ(error.what(),
                     "not an examination: 56545 bytes where an examination holds 56544; the "
                     "record date is no date; height 0 cm outside 40-250 cm; weight 0 kg outside "
                     "2-400 kg; the patient name is no text");
    }
    // A record all zero is none either: its date and five numbers fail.
    EXPECT_THROW(examinationWarning(RecordBuilder().record(), kRecordSize), ExamInputError);
}

// The reader takes the first record of a longer file and of a pipe that holds more: the check
// sees how much the input held.
TEST(ExaminationCheckTest, AnInputOfMoreThanOneRecordIsSaidWhetherFileOrPipe) {
    testing::TempFolder temp;
    RecordBuilder builder;
    builder.examinationHeader();
    builder.writeTo(temp.path("one.dat"));
    // The second argument appends one byte, giving 56545.
    builder.writeTo(temp.path("longer.dat"), 1);
    std::vector<std::string> warnings;
    readExamination(temp.path("one.dat"), warnings);
    EXPECT_TRUE(warnings.empty());
    readExamination(temp.path("longer.dat"), warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{"may not be an examination: 56545 bytes where "
                                                 "an examination holds 56544"});
    for (const std::size_t extra : {std::size_t{0}, std::size_t{70000}}) {
        // Without extra bytes the input is exactly one record; with 70000 it is 56544 + 70000 =
        // 126544 bytes, beyond the 65536 that a Linux pipe holds by default.
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        const std::string bytes = std::string(builder.bytes().begin(), builder.bytes().end()) +
                                  std::string(extra, '\x55');
        // More than a pipe holds: written while the reader reads.
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        // The child leaves through _exit, so it never returns into GoogleTest to run the remaining
        // tests a second time.
        if (writer == 0) {
            ::close(pipe[0]);
            std::size_t done = 0;
            while (done < bytes.size()) {
                // A write may take only part of the bytes, so the loop goes on from where the last
                // one stopped.
                const ssize_t wrote = ::write(pipe[1], bytes.data() + done, bytes.size() - done);
                if (wrote <= 0)
                    ::_exit(1);
                done += static_cast<std::size_t>(wrote);
            }
            ::_exit(0);
        }
        ::close(pipe[1]);
        // The parent has closed its own write end by now; otherwise the end of the input would
        // never be seen.
        const ExamInput input = readSizedExamInput("/dev/fd/" + std::to_string(pipe[0]));
        ::close(pipe[0]);
        // The read end is closed before waiting, so a child still blocked in a write is ended by
        // the broken pipe and the wait cannot hang.
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_EQ(input.bytes, kRecordSize + extra);
    }
}

}  // namespace
}  // namespace examview
