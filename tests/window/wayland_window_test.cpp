// The main window on a Wayland compositor: it maps, the walk runs and the compositor's frames
// show it, and closing while it runs ends the walk. wayland_test.sh starts the compositor and
// runs this with WAYLAND_DISPLAY set.

#include "form1.h"
#include "random_source.h"
#include "surface_view.h"
#include "walk_state.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Wayland, TheWalkRunsAndIsShown) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    RandomSource random;
    WalkState state;
    Form1 window(state, random);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& button = *window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto& picture = *window.findChild<SurfaceView*>(QStringLiteral("Picture1"));
    auto& x = *window.findChild<QLabel*>(QStringLiteral("Label1"));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(state.running);
    const quint64 paints = picture.paintCount();
    QTest::qWait(500);
    EXPECT_GT(window.passCount(), 10000u);
    EXPECT_GE(picture.paintCount() - paints, 10u) << "the compositor's frames did not come";
    EXPECT_NE(x.text(), "Label1");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(state.running);
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "wayland");
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvane.Morvane"));
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
