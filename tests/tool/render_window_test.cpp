#include <gtest/gtest.h>

#include <QImage>

#include "app/picture_box.h"
#include "examtool_runner.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::runExamtool;
using testing::WindowTest;

TEST_F(WindowTest, RenderIsTheWindowsPicture) {
    const std::string sample = EXAMVIEW_SAMPLES_DIR "/petrova.dat";
    ASSERT_EQ(openFile(sample), std::nullopt);
    for (const bool markers : {false, true}) {
        ASSERT_EQ(runCommand(markers ? "Button3" : "Button2"), std::nullopt);
        const QString png = QString::fromStdString(path(markers ? "marked.png" : "curves.png"));
        QStringList arguments{"render", QString::fromStdString(sample), "-o", png};
        if (!markers) {
            arguments << "--no-markers";
        }
        ASSERT_EQ(runExamtool(arguments).status, 0);
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(rendered, child<PictureBox>("Image1")->canvas().image()) << markers;
    }
}

}  // namespace
}  // namespace examview
