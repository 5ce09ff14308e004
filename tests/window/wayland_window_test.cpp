// The main window on a Wayland compositor: it maps, the walk runs and the compositor's frames
// show it, and closing while it runs ends the walk. wayland_test.sh starts the compositor and
// runs this with WAYLAND_DISPLAY set.

#include "session/walk_session.h"
#include "window/full_screen_view.h"
#include "window/main_window.h"
#include "window/surface_view.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Wayland, TheWalkRunsAndIsShown) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    WalkSession session;
    MainWindow window(session);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& button = *window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto& picture = *window.findChild<SurfaceView*>(QStringLiteral("Picture1"));
    auto& x = *window.findChild<QLabel*>(QStringLiteral("Label1"));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(session.running());
    const quint64 paints = picture.paintCount();
    QTest::qWait(500);
    EXPECT_GT(session.passCount(), 10000u);
    EXPECT_GE(picture.paintCount() - paints, 10u) << "the compositor's frames did not come";
    EXPECT_NE(x.text(), "Label1");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(session.running());
}

// Zoom and full screen on the compositor: the window grows by the factor, the full-screen view
// takes the compositor's output and paints the walk's frames, and Escape brings the window back.
TEST(Wayland, ZoomAndFullScreenWork) {
    WalkSession session;
    MainWindow window(session);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction*>(QStringLiteral("mnuZoom2"))->trigger();
    EXPECT_EQ(window.centralWidget()->size(), QSize(670, 496));
    session.setRunning(!session.running());
    window.findChild<QAction*>(QStringLiteral("mnuFullScreen"))->trigger();
    FullScreenView& view = window.fullScreenView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.size() == view.screen()->size(); }, 2000))
        << view.width() << " x " << view.height();
    const quint64 passes = session.passCount();
    QTest::qWait(300);
    EXPECT_GT(session.passCount(), passes);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreenShown());
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.zoom(), 2);
    window.findChild<QAction*>(QStringLiteral("mnuZoom1"))->trigger();
    EXPECT_TRUE(window.close());
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "wayland");
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvane.Morvane"));
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
