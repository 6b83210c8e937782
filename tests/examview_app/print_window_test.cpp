#include <gtest/gtest.h>
#include <sys/resource.h>

#include <qpa/qwindowsysteminterface.h>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include "examview_app/message_boxes.h"
#include "record_builder.h"
#include "test_scheduler.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::ModalWatch;
using testing::readBox;
using testing::RecordBuilder;
using testing::ShownBox;
using testing::TestScheduler;
using testing::WindowTest;

struct Area {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The private scheduler that the test run started (scripts/test-printer), named by
// EXAMVIEW_TEST_PRINTER; CUPS_SERVER points at its socket. Its queue's PPD has a printable area
// 5 pt inside each edge of an A4 sheet and a default resolution of 300 dpi.
class PrintWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        const QString folder = qEnvironmentVariable("EXAMVIEW_TEST_PRINTER");
        if (folder.isEmpty()) {
            GTEST_SKIP() << "no private print scheduler in this run";
        }
        m_scheduler.emplace(folder);
        QFile unavailable(folder + "/unavailable");
        if (unavailable.open(QIODevice::ReadOnly)) {
            GTEST_SKIP() << unavailable.readAll().trimmed().toStdString();
        }
        // Nothing may go to a queue of this machine's own.
        ASSERT_EQ(qEnvironmentVariable("CUPS_SERVER"), folder + "/cups.sock");
        ASSERT_TRUE(scheduler().run("lpstat", {"-r"}).contains("scheduler is running"));
        ASSERT_FALSE(scheduler().queue().isEmpty());
        ASSERT_TRUE(scheduler().run("lpstat", {"-v"}).contains(scheduler().queue()));
        WindowTest::SetUp();
    }

    const TestScheduler& scheduler() const { return *m_scheduler; }

    // Runs Print; when no box comes, waits for the job and returns the new PDF's name (a job
    // that fails ends the test at once with the scheduler's reason).
    std::optional<ShownBox> print(QString* pdf = nullptr) {
        const int lastJob = scheduler().lastJob();
        const std::optional<ShownBox> shown = runCommand("Button4");
        const std::optional<std::string> failure = scheduler().waitForJobsAfter(lastJob);
        EXPECT_EQ(failure, std::nullopt);
        if (!shown && !failure && pdf != nullptr) {
            EXPECT_EQ(scheduler().lastJob(), lastJob + 1);
            *pdf = scheduler().pdfOfJob(lastJob + 1);
        }
        return shown;
    }

    // Opens `examination`, runs Data and prints; the new PDF's name (empty when a box came).
    QString printWithData(const RecordBuilder& examination) {
        openExamination(examination);
        EXPECT_EQ(runCommand("Button2"), std::nullopt);
        QString pdf;
        EXPECT_EQ(print(&pdf), std::nullopt);
        return pdf;
    }

    // The page of `pdf` at `dotsPerInch` without smoothing, and its page count.
    QImage render(const QString& pdf, int dotsPerInch, int* pages = nullptr) {
        if (pages != nullptr) {
            const QString info = scheduler().run("pdfinfo", {scheduler().folder() + "/pdf/" + pdf});
            const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(info);
            *pages = match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return renderPart(pdf, dotsPerInch, dotsPerInch, {});
    }

    // `area` (all of it when empty) of the page of `pdf` at `across` by `down` dpi without
    // smoothing.
    QImage renderPart(const QString& pdf, int across, int down, Area area) {
        const QString png = path("page").c_str();
        QStringList arguments{"-q",
                              "-rx",
                              QString::number(across),
                              "-ry",
                              QString::number(down),
                              "-aa",
                              "no",
                              "-aaVector",
                              "no",
                              "-png",
                              "-singlefile"};
        if (area.right > area.left) {
            arguments << "-x" << QString::number(area.left) << "-y" << QString::number(area.top)
                      << "-W" << QString::number(area.right - area.left) << "-H"
                      << QString::number(area.bottom - area.top);
        }
        QProcess::execute("pdftoppm", arguments << scheduler().folder() + "/pdf/" + pdf << png);
        return QImage(png + ".png").convertToFormat(QImage::Format_Grayscale8);
    }

    // The page of `pdf` at 50 dpi on a transparent sheet: only what was painted is opaque.
    QImage renderPainted(const QString& pdf) {
        const QString png = path("painted").c_str();
        QProcess::execute("pdftocairo", {"-q", "-r", "50", "-png", "-transp", "-singlefile",
                                         scheduler().folder() + "/pdf/" + pdf, png});
        return QImage(png + ".png").convertToFormat(QImage::Format_ARGB32);
    }

    std::optional<TestScheduler> m_scheduler;
};

// How many pixels of `area` (clipped to the page) `counts` takes.
template <typename Counts>
int countPixels(const QImage& page, Area area, Counts counts) {
    int found = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, page.height()); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, page.width()); ++x) {
            found += counts(page.pixel(x, y)) ? 1 : 0;
        }
    }
    return found;
}

int darkPixels(const QImage& page, Area area) {
    return countPixels(page, area, [](QRgb pixel) { return qGray(pixel) < 128; });
}

// How many pixels of `area` a light background was painted on (renderPainted).
int paintedLightPixels(const QImage& painted, Area area) {
    return countPixels(painted, area,
                       [](QRgb pixel) { return qAlpha(pixel) > 0 && qGray(pixel) >= 128; });
}

// Millimetres down or across a page rendered at `dotsPerInch`.
int mm(double millimetres, int dotsPerInch = 50) {
    return static_cast<int>(millimetres * dotsPerInch / 25.4);
}

// The header lines on a page at 50 dpi: 10 mm from the printable area's left edge, from 10 to
// 46 mm down (the area's corner lies 5 pt, 1.8 mm, into the sheet).
Area headerLines() {
    return {mm(12), mm(48), mm(11), mm(120)};
}

RecordBuilder exampleExamination() {
    RecordBuilder builder;
    builder.regNumber(1024).patientName(testing::encodeCodePage("Иванов", "CP866"));
    for (int k = 1; k <= 1001; ++k) {
        // Channel 1 a pulse every 100 samples, channels 2 and 3 slow waves.
        builder.sample(1, k, static_cast<std::int16_t>(k % 100 == 50 ? 800 : 0));
        builder.sample(2, k, static_cast<std::int16_t>((k % 200) * 2));
        builder.sample(3, k, static_cast<std::int16_t>(k % 500 < 250 ? 100 : -100));
    }
    return builder;
}

TEST_F(PrintWindowTest, PrintSendsOnePageWithHeaderAndCurves) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    ASSERT_EQ(runCommand("Button3"), std::nullopt);
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    int pages = 0;
    const QImage page = render(pdf, 50, &pages);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(pages, 1);
    // The graph block starts 82 mm down.
    EXPECT_GT(darkPixels(page, headerLines()), 200);
    EXPECT_EQ(darkPixels(page, {mm(12), mm(48), 0, mm(11)}), 0);        // left of the header
    EXPECT_EQ(darkPixels(page, {mm(52), mm(82), 0, page.width()}), 0);  // before the graph
    EXPECT_GT(darkPixels(page, {mm(84), page.height(), 0, page.width()}), 500);  // the curves
    // The first print of a run draws the header over the solid brush's white background.
    EXPECT_GT(paintedLightPixels(renderPainted(pdf), headerLines()), 100);
}

TEST_F(PrintWindowTest, PrintThatFailsAfterTheMarkersKeepsTheirClearBrush) {
    // The R pass sets the clear brush; the Z pass then fails on the interval (10, 12), which has
    // no rise.
    RecordBuilder failingZ;
    failingZ.sample(1, 100, 300).sample(1, 101, 500).sample(1, 102, 300);
    failingZ.sample(2, 10, 100).sample(2, 12, 100);
    openExamination(failingZ);
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const int lastJob = scheduler().lastJob();
    const std::optional<ShownBox> shown = print();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Invalid floating point operation.");
    EXPECT_EQ(scheduler().lastJob(), lastJob);
    // The brush stays clear on the printer's canvas: the next page's header has no background.
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    const QImage painted = renderPainted(pdf);
    ASSERT_FALSE(painted.isNull());
    EXPECT_EQ(paintedLightPixels(painted, headerLines()), 0);
    EXPECT_GT(darkPixels(painted, headerLines()), 200);
}

TEST_F(PrintWindowTest, FailedPrintSendsNothingAndTheNextPrintWorks) {
    openExamination(exampleExamination());
    const int lastJob = scheduler().lastJob();
    const std::optional<ShownBox> shown = print();  // before any Data
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->text, "Invalid floating point operation.");
    EXPECT_EQ(scheduler().lastJob(), lastJob);
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    EXPECT_FALSE(pdf.isEmpty());
}

TEST_F(PrintWindowTest, QueueThatRefusesJobsIsReportedAndTheNextPrintWorks) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const QString queue = scheduler().queue();
    scheduler().run("cupsreject", {queue});
    auto accept = qScopeGuard([&] { scheduler().run("cupsaccept", {queue}); });
    const int lastJob = scheduler().lastJob();
    const std::optional<ShownBox> shown = print();
    ASSERT_TRUE(shown.has_value());
    // The scheduler's own reason.
    EXPECT_EQ(shown->text, "Destination \"" + queue + "\" is not accepting jobs.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->title, applicationTitle());
    EXPECT_EQ(scheduler().lastJob(), lastJob);
    accept.dismiss();
    scheduler().run("cupsaccept", {queue});
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    EXPECT_FALSE(pdf.isEmpty());
}

TEST_F(PrintWindowTest, PageCutShortIsReportedAndTheNextPrintWorks) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const int lastJob = scheduler().lastJob();
    std::optional<ShownBox> shown;
    {
        // No file of this process may grow past 4 KiB, as on a full disk: the page's file ends
        // short of its end.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            ::signal(SIGXFSZ, SIG_DFL);
        });
        shown = runCommand("Button4");
    }
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Printer selected is not valid.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(scheduler().lastJob(), lastJob);
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    EXPECT_FALSE(pdf.isEmpty());
}

TEST_F(PrintWindowTest, PrintWhileTheSchedulerHangsKeepsTheWindowRunning) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const int lastJob = scheduler().lastJob();
    scheduler().signal(SIGSTOP);
    auto resume = qScopeGuard([&] { scheduler().signal(SIGCONT); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    std::optional<ShownBox> shown;
    int ticksAtBox = 0;
    qint64 msAtBox = 0;
    ModalWatch watch = ModalWatch::start<QMessageBox>(
        [&](QMessageBox* box) {
            ticksAtBox = ticks;
            msAtBox = clock.elapsed();
            shown = readBox(box);
            box->accept();
        },
        30000);
    QTest::mouseClick(child<QPushButton>("Button4"), Qt::LeftButton);
    watch.stop();
    watch.wait();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Printer selected is not valid.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_LT(msAtBox, 15000);
    // The window's event loop ran all along: the timer kept firing until the box came.
    EXPECT_GE(ticksAtBox, msAtBox / 200);
    EXPECT_GT(ticksAtBox, 5);
    resume.dismiss();
    scheduler().signal(SIGCONT);
    // What the hung call started is dropped; the next Print makes the one job.
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    EXPECT_FALSE(pdf.isEmpty());
    EXPECT_EQ(scheduler().lastJob(), lastJob + 1);
}

// The window manager's close, as the display delivers it: queued with the user's input.
TEST_F(PrintWindowTest, AWindowClosedWhileTheSchedulerHangsEndsOnceThePrintGivesUp) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    scheduler().signal(SIGSTOP);
    auto resume = qScopeGuard([&] { scheduler().signal(SIGCONT); });
    QTimer::singleShot(500,
                       [&] { QWindowSystemInterface::handleCloseEvent(m_window.windowHandle()); });
    const std::optional<ShownBox> shown = runCommand("Button4", 30000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window.isVisible(); }, 5000));
    EXPECT_FALSE(shown.has_value()) << shown->text.toStdString();
    // The scheduler answers again: a print after the hung call waits for it to end, so that
    // nothing of it is left running as the test ends.
    resume.dismiss();
    scheduler().signal(SIGCONT);
    const int lastJob = scheduler().lastJob();
    m_window.Action4Execute();
    EXPECT_EQ(scheduler().waitForJobsAfter(lastJob), std::nullopt);
}

// Passes the print scheduler's traffic on, but holds every request that would make a job: a
// scheduler that answers all but the job itself.
class JobWithholdingProxy {
  public:
    JobWithholdingProxy(const QString& path, QString scheduler)
        : m_scheduler(std::move(scheduler)) {
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* client = m_server.nextPendingConnection()) {
                auto* upstream = new QLocalSocket(client);
                upstream->connectToServer(m_scheduler);
                auto held = std::make_shared<bool>(false);
                QObject::connect(client, &QLocalSocket::readyRead, [client, upstream, held] {
                    const QByteArray bytes = client->readAll();
                    *held = *held || bytes.contains("job-name");
                    if (!*held) {
                        upstream->write(bytes);
                    }
                });
                QObject::connect(upstream, &QLocalSocket::readyRead,
                                 [client, upstream] { client->write(upstream->readAll()); });
            }
        });
        m_listening = m_server.listen(path);
    }

    bool listening() const { return m_listening; }

  private:
    QString m_scheduler;
    QLocalServer m_server;
    bool m_listening = false;
};

TEST_F(PrintWindowTest, AWindowEndedWhileAJobHangsLeavesNoPageBehind) {
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const QString pages = QString::fromStdString(path("tmp"));
    ASSERT_TRUE(QDir().mkpath(pages));
    JobWithholdingProxy proxy(QString::fromStdString(path("proxy.sock")),
                              qEnvironmentVariable("CUPS_SERVER"));
    ASSERT_TRUE(proxy.listening());
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", path("proxy.sock").c_str());
    qputenv("TMPDIR", pages.toLocal8Bit());
    auto restore = qScopeGuard([&] {
        qputenv("CUPS_SERVER", server);
        qunsetenv("TMPDIR");
    });
    const std::optional<ShownBox> shown = runCommand("Button4", 30000);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Printer selected is not valid.");
    // The page was made and handed on; the job never answered. The program ends.
    quit();
    EXPECT_EQ(QDir(pages).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// One broad R peak on channel 1 at sample 501 (its sides run at about 45 degrees on the page, so
// that its tick stands alone; even values never meet the odd threshold 571), channels 2 and 3
// flat lines across the whole width.
RecordBuilder broadPeakExamination() {
    RecordBuilder builder;
    for (int k = 1; k <= 1001; ++k) {
        builder.sample(1, k, static_cast<std::int16_t>(1000 - 2 * std::abs(k - 501)));
    }
    return builder;
}

// The first and the last column of `area` with a dark pixel.
std::pair<int, int> darkColumns(const QImage& page, Area area) {
    std::pair<int, int> found{-1, -1};
    for (int x = area.left; x < std::min(area.right, page.width()); ++x) {
        if (darkPixels(page, {area.top, area.bottom, x, x + 1}) > 0) {
            found = {found.first < 0 ? x : found.first, x};
        }
    }
    return found;
}

// The longest run of dark pixels down one column of `area`.
int longestDarkColumnRun(const QImage& page, Area area) {
    int longest = 0;
    for (int x = area.left; x < std::min(area.right, page.width()); ++x) {
        int run = 0;
        for (int y = area.top; y < std::min(area.bottom, page.height()); ++y) {
            run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST_F(PrintWindowTest, PageLiesOnThePrintableAreaAtTheQueuesResolution) {
    constexpr int kDpi = 300;
    const QImage page = render(printWithData(broadPeakExamination()), kDpi);
    ASSERT_FALSE(page.isNull());
    // From the gap between the header and the graph block down: the R tick reaches 20 dots above
    // the top of the block.
    const Area graph{mm(60, kDpi), page.height(), 0, page.width()};
    const auto [left, right] = darkColumns(page, graph);
    // The curves start at the printable area's corner, 5 pt (21 pixels) in, and span its width,
    // 585 pt (2438 pixels) and the few dots of sample 1001 past it.
    EXPECT_NEAR(left, 21, 3);
    EXPECT_NEAR(right - left, 2438, 8);
    // The header's first line starts 10 mm from that corner.
    EXPECT_NEAR(darkColumns(page, {mm(10, kDpi), mm(48, kDpi), 0, page.width()}).first,
                21 + mm(10, kDpi), 4);
    // Place's R tick on paper is 50 dots long: at the queue's 300 dpi, 50 pixels here.
    EXPECT_EQ(longestDarkColumnRun(page, graph), 50);
}

TEST_F(PrintWindowTest, NothingIsPrintedOutsideThePrintableArea) {
    openExamination(broadPeakExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    // A name far longer than the sheet is wide; the flat curves and sample 1001 run off the
    // right.
    child<QLineEdit>("Edit3")->setText(QString(400, QChar(0x0428)));
    QString pdf;
    ASSERT_EQ(print(&pdf), std::nullopt);
    constexpr int kDpi = 300;
    const QImage page = render(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    // The printable area ends 590 pt (2458.3 pixels) across.
    const int right = 2459;
    const Area name{mm(18, kDpi), mm(24, kDpi), 0, page.width()};
    EXPECT_GT(darkPixels(page, {name.top, name.bottom, right - 100, right}), 100);
    EXPECT_EQ(darkPixels(page, {0, page.height(), right, page.width()}), 0);
    // The curves reach the edge.
    EXPECT_EQ(darkColumns(page, {mm(84, kDpi), page.height(), 0, page.width()}).second, right - 1);
}

// The same private scheduler setup with a default queue of 600 dpi across and 1200 dpi down.
class TwoResolutionPrinterTest : public PrintWindowTest {};

TEST_F(TwoResolutionPrinterTest, EachAxisIsLaidOutAtItsOwnResolution) {
    const QString pdf = printWithData(broadPeakExamination());
    // One pixel for each device dot.
    constexpr int kAcross = 600;
    constexpr int kDown = 1200;
    const QImage graph =
        renderPart(pdf, kAcross, kDown, {mm(60, kDown), mm(120, kDown), 0, mm(210, kAcross)});
    ASSERT_FALSE(graph.isNull());
    const Area whole{0, graph.height(), 0, graph.width()};
    // The R tick is 50 dots down; the curves span the printable width, 585 pt (4875 dots), from
    // its corner 5 pt (42 dots) in.
    EXPECT_EQ(longestDarkColumnRun(graph, whole), 50);
    const auto [left, right] = darkColumns(graph, whole);
    EXPECT_NEAR(left, 42, 3);
    EXPECT_NEAR(right - left, 4875, 10);
    // The first header line, 10 mm from the corner both ways, is as wide and as high as the
    // window's font makes it on paper.
    const Area line{mm(11.5, kDown), mm(15.6, kDown), 0, mm(210, kAcross)};
    const QImage header = renderPart(pdf, kAcross, kDown, line);
    ASSERT_FALSE(header.isNull());
    const Area headerWhole{0, header.height(), 0, header.width()};
    const auto [textLeft, textRight] = darkColumns(header, headerWhole);
    EXPECT_NEAR(textLeft * 25.4 / kAcross, 11.8, 0.3);
    const auto* label = child<QLabel>("Label1");
    QImage paper(1, 1, QImage::Format_Grayscale8);
    paper.setDotsPerMeterX(qRound(kDown / 0.0254));
    paper.setDotsPerMeterY(qRound(kDown / 0.0254));
    const QFontMetricsF metrics(label->font(), &paper);
    const QString text = label->text() + " " + child<QLineEdit>("Edit1")->text();
    EXPECT_NEAR((textRight - textLeft) * 25.4 / kAcross,
                metrics.horizontalAdvance(text) * 25.4 / kDown, 0.5);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < header.height(); ++y) {
        if (darkPixels(header, {y, y + 1, 0, header.width()}) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    EXPECT_GT(bottom - top, metrics.capHeight());
    EXPECT_LT(bottom - top, metrics.ascent() + metrics.descent());
}

// The same private scheduler setup with a queue but no default printer.
class NoDefaultPrinterTest : public PrintWindowTest {};

TEST_F(NoDefaultPrinterTest, PrintReportsThatThereIsNoDefaultPrinter) {
    if (!scheduler().run("lpstat", {"-d"}).contains("no system default destination")) {
        GTEST_SKIP() << "this run's scheduler has a default printer";
    }
    openExamination(exampleExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const std::optional<ShownBox> shown = runCommand("Button4");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "There is no default printer currently selected.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->title, applicationTitle());
}

}  // namespace
}  // namespace examview
