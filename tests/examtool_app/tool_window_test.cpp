/*
 * Compares examtool with the window and checks that neither alters an examination. The first test
 * draws a sample in the window, renders it with examtool and expects equal pixels. The second
 * takes the bytes and modification time of a copy, runs window commands and examtool commands on
 * it, then compares again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QImage>
#include <filesystem>

#include "examtool_runner.h"
#include "examview_app/picture_box.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::runExamtool;
using testing::WindowTest;

TEST_F(WindowTest, RenderIsTheWindowsPicture) {
    const std::string sample = EXAMVIEW_SAMPLES_DIR "/petrova.dat";
    ASSERT_EQ(openFile(sample), std::nullopt);
    for (const bool markers : {false, true}) {
        // The picture without markers comes first; Button3 then adds them in the same window, and
        // its counterpart is `render` without `--no-markers`.
        ASSERT_EQ(runCommand(markers ? "Button3" : "Button2"), std::nullopt);
        const QString png = QString::fromStdString(path(markers ? "marked.png" : "curves.png"));
        QStringList arguments{"render", QString::fromStdString(sample), "-o", png};
        if (!markers) {
            arguments << "--no-markers";
        }
        ASSERT_EQ(runExamtool(arguments).status, 0);
        // QImage's comparison includes the pixel format, and a loaded PNG may have another one
        // than the canvas.
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(rendered, child<PictureBox>("Image1")->canvas().image()) << markers;
    }
}

// The examination's bytes and modification time.
struct FileState {
    QByteArray bytes;
    // Catches a rewrite with identical bytes, which the contents alone would not show.
    std::int64_t modifiedNs = 0;

    bool operator==(const FileState& other) const {
        return bytes == other.bytes && modifiedNs == other.modifiedNs;
    }
};

FileState fileState(const std::string& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    QFile in(QString::fromStdString(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    // Seconds and nanoseconds joined in one 64-bit number: 2 s and 5 ns give 2000000005.
    return {in.readAll(), std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

TEST_F(WindowTest, NoCommandChangesTheExamination) {
    const std::string file = path("exam.dat");
    // Works on a copy, so a failing command cannot damage the shared sample.
    std::filesystem::copy_file(EXAMVIEW_SAMPLES_DIR "/ivanov.dat", file);
    const FileState before = fileState(file);

    ASSERT_EQ(openFile(file), std::nullopt);
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    ASSERT_EQ(runCommand("Button3"), std::nullopt);
    // Print only where this run has a private print scheduler of its own.
    const QString printer = qEnvironmentVariable("EXAMVIEW_TEST_PRINTER");
    if (!printer.isEmpty() && !QFile::exists(printer + "/unavailable")) {
        EXPECT_EQ(runCommand("Button4"), std::nullopt);
    }
    const QString exam = QString::fromStdString(file);
    const auto out = [&](const char* name) { return QString::fromStdString(path(name)); };
    const QStringList commands[] = {
        {"analyze", exam},
        {"render", exam, "-o", out("a.png")},
        {"report", exam, "-o", out("a.pdf")},
        {"export", exam, "--rate", "250", "--edf", out("a.edf")},
        {"export", exam, "--rate", "250", "--csv", out("a.csv")},
        {"render", exam, "-o", exam},  // refused
    };
    // The statuses are left unchecked, as one command is meant to be refused; only the file's
    // state counts.
    for (const QStringList& arguments : commands) {
        runExamtool(arguments);
    }
    // EXPECT_TRUE on the comparison keeps the bytes of both states out of a failure message.
    EXPECT_TRUE(fileState(file) == before);
}

}  // namespace
}  // namespace examview
