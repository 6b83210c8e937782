#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// The byte of the header's height (a 16-bit number, low byte first).
constexpr std::size_t kHeightOffset = 518;
// At this gain, with Z0 25 Ohm, the stroke volume (Kubicek) and cardiac output of the real
// examination are ten times a body's.
constexpr double kTenfoldGain = 0.005;

class WarningsWindowTest : public ReviewWindowTest {
  public:
    // A window opened on the fixture's examination at `rateHz`, with an impedance gain and Z0
    // when `gain` is given.
    std::unique_ptr<ReviewWindow> openWith(double rateHz, std::optional<double> gain) {
        ReviewOptions options;
        options.rateHz = rateHz;
        if (gain) {
            options.calibrationOf = [gain](const std::string&) {
                Calibration calibration;
                calibration.icgGainOhmPerSPerCount = gain;
                calibration.z0Ohm = 25;
                return calibration;
            };
        }
        auto opened = std::make_unique<ReviewWindow>(options);
        opened->show();
        EXPECT_TRUE(opened->openExam(QString::fromStdString(exam())));
        return opened;
    }

    // The summary's notes below its table, as the window shows them.
    static QString summaryNotes(ReviewWindow& window) {
        for (const QLabel* label : window.tablesPane()->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1Char('!'))) {
                return label->text();
            }
        }
        return {};
    }

    std::string examBytes() const { return readBytes(exam()); }
};

// Each warning examtool gives an examination reaches the status bar in Russian, in examtool's
// order: the examination check's (a longer file and a height no body has), the corrections
// file's, the rate check's (as the summary notes it) and the implausible marks.
TEST_F(WarningsWindowTest, EachWarningOfTheExaminationIsToldInRussian) {
    std::string heightOutOfRange = examBytes() + "x";
    heightOutOfRange[kHeightOffset] = static_cast<char>(999 & 0xFF);
    heightOutOfRange[kHeightOffset + 1] = static_cast<char>(999 >> 8);
    const struct {
        const char* what;
        std::string bytes;  // the examination's, "" for the real one as it is
        const char* corrections;
        double rateHz;
        std::optional<double> gain;
        std::string warnings;
    } cases[] = {
        {"examination check", heightOutOfRange, nullptr, 1000, std::nullopt,
         "возможно, это не обследование: 56545 байт, а обследование занимает 56544; рост 999 см "
         "вне 40–250 см"},
        {"corrections", "",
         R"({"format": "examview beat corrections", "version": 1, "rate_hz": 1000,
             "b_rule": "steep-onset", "colour": "red", "beats": []})",
         1000, std::nullopt, correctionsFile() + ": неизвестный ключ \"colour\" пропущен"},
        {"rate", "", nullptr, 500, std::nullopt, "похоже, записано при 1000 Гц, а не при 500 Гц"},
        {"implausible", "", nullptr, 1000, kTenfoldGain,
         "неправдоподобные результаты, проверьте калибровку: УО вне 20–250 мл; СВ вне 1–20 "
         "л/мин"},
    };
    const std::string real = examBytes();
    for (const auto& c : cases) {
        writeBytes(exam(), c.bytes.empty() ? real : c.bytes);
        std::filesystem::remove(correctionsFile());
        if (c.corrections != nullptr) {
            writeBytes(correctionsFile(), c.corrections);
        }
        const std::unique_ptr<ReviewWindow> opened = openWith(c.rateHz, c.gain);
        EXPECT_EQ(opened->statusBar()->currentMessage(), QString::fromStdString(c.warnings))
            << c.what;
    }
    // The rate's warning is the one the summary notes first.
    writeBytes(exam(), real);
    const std::unique_ptr<ReviewWindow> slower = openWith(500, std::nullopt);
    EXPECT_EQ(summaryNotes(*slower).split(QLatin1Char('\n')).value(0),
              QStringLiteral("! ") + slower->statusBar()->currentMessage());
}

// A file that is no examination (erased to 0xFF, or a header of garbage before real samples) is
// refused in a Russian error box, and the examination open stays as it was.
TEST_F(WarningsWindowTest, AFileThatIsNoExaminationIsRefusedAndTheWindowKeepsWhatItHad) {
    std::string garbage = examBytes();
    for (std::size_t i = 0; i < 600; ++i) {
        garbage[i] = static_cast<char>((i * 37 + 11) % 256);
    }
    const std::string erased(kRecordSize, '\xFF');
    ExamReview* before = window->review();
    const QString title = window->windowTitle();
    for (const std::string& bytes : {erased, garbage}) {
        const std::string other = folder().string() + "/other.dat";
        writeBytes(other, bytes);
        const std::optional<QString> box =
            answeringBox([&] { EXPECT_FALSE(window->openExam(QString::fromStdString(other))); },
                         QMessageBox::Ok);
        ASSERT_TRUE(box) << bytes.size();
        const QString lead = QStringLiteral("Не удалось открыть %1: не обследование: ")
                                 .arg(QString::fromStdString(other));
        EXPECT_TRUE(box->startsWith(lead)) << box->toStdString();
        EXPECT_FALSE(box->mid(lead.size()).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << box->toStdString();
        if (bytes == erased) {
            EXPECT_EQ(box->mid(lead.size()).toStdString(),
                      "дата записи — не дата; расстояние между электродами -1 см вне 5–100 см; "
                      "рост -1 см вне 40–250 см; вес -1 кг вне 2–400 кг; систолическое давление "
                      "-1 мм рт. ст. вне 40–300 мм рт. ст.; диастолическое давление -1 мм рт. "
                      "ст. вне 10–250 мм рт. ст.");
        }
        EXPECT_EQ(window->review(), before);
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(window->review()->path(), exam());
    }
}

}  // namespace
}  // namespace examview::testing
