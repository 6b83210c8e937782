#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStyle>
#include <QWindow>

#include "window_fixture.h"

namespace examview {
namespace {

using testing::WindowTest;

// This program is started with Qt's options -reverse, -qwindowtitle, -qwindowgeometry and
// -style; the application object sees none of them.
TEST_F(WindowTest, QtOptionsOnTheCommandLineChangeNothing) {
    EXPECT_EQ(QCoreApplication::arguments().size(), 1);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(m_window.windowTitle(), "Программа");
    EXPECT_EQ(m_window.windowHandle()->title(), "Программа");
    EXPECT_EQ(m_window.pos(), QPoint(400, 293));
    EXPECT_EQ(m_window.size(), QSize(711, 375));
    EXPECT_NE(QApplication::style()->name(), "windows");
    // "Меню" at the left end of the menu bar.
    QMenuBar* bar = m_window.menuBar();
    EXPECT_LT(bar->actionGeometry(bar->actions().first()).left(), bar->width() / 2);
}

}  // namespace
}  // namespace examview
