#include "form1.h"
#include "random_source.h"
#include "version.h"
#include "walk_state.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs under xvfb_session.sh, which gives it a private X server.
class RealDisplay : public ::testing::Test {
protected:
    // The title the X server holds for a window.
    static QString serverTitle(WId window) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("_NET_WM_NAME")});
        xprop.waitForFinished(5000);
        return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    }

    // What the X server shows of a widget, read back from the screen.
    static QImage onScreen(const QWidget& widget) {
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
            .toImage();
    }
};

} // namespace

TEST_F(RealDisplay, WindowMapsWithItsTitleAndAGreySurface) {
    RandomSource random;
    WalkState state;
    Form1 window(state, random);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);

    EXPECT_EQ(serverTitle(window.winId()),
              QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Morvane v%1\"")
                  .arg(QString::fromLatin1(morvaneVersion)));
    const QImage surface = onScreen(*window.findChild<QWidget*>(QStringLiteral("Picture1")));
    ASSERT_EQ(surface.size(), QSize(320, 200));
    for (const QPoint p : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 199), QPoint(319, 199)})
        EXPECT_EQ(surface.pixelColor(p), QColor(192, 192, 192));
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
