/*
 * Checks the main window against the title and pixels that a running X server holds, not against
 * what Qt believes it drew. One test looks at a fresh window whose walk has not started; the
 * others let a walk paint, stop it, and copy its picture once through the clipboard. Screen grabs
 * at each zoom that fits, and in full screen, are then compared pixel by pixel with that copy,
 * which works only because the stopped walk leaves the picture unchanged.
 */
#include "design/version.h"
#include "session/walk_session.h"
#include "window/full_screen_view.h"
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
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
        // xprop prints the property's name, type and quoted value on one line. If it cannot start,
        // the output is empty and the caller's comparison fails.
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
    WalkSession session;
    MainWindow window(session);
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

namespace {

// The window, shown and painted, with a walk that has covered its surface.
class WalkedWindow : public RealDisplay {
protected:
    WalkedWindow() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        session.setRunning(true);
        QTest::qWait(300);
        session.setRunning(false);
    }
    // The body runs before the members are destroyed, so the window is still there to take the
    // zoom back to 1.
    ~WalkedWindow() override { window.findChild<QAction*>(QStringLiteral("mnuZoom1"))->trigger(); }

    void trigger(const QString& item) { window.findChild<QAction*>(item)->trigger(); }

    // The picture as Copy Picture gives it.
    QImage copied() {
        trigger(QStringLiteral("mnuCopyPicture"));
        // mismatches() compares raw pixel words, so both sides are brought to the same format.
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

    // How many pixels of the screen's rectangle differ from the picture scaled by nearest
    // neighbour into it.
    static int mismatches(const QRect& where, const QImage& picture) {
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, where.x(), where.y(), where.width(), where.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // Whole division, so the rectangle must be a whole multiple of the picture: 960 / 320
        // gives 3, and screen column 7 is then checked against picture column 2.
        const int scale = where.width() / picture.width();
        int wrong = 0;
        for (int y = 0; y < where.height(); ++y)
            for (int x = 0; x < where.width(); ++x)
                wrong += shown.pixel(x, y) != picture.pixel(x / scale, y / scale);
        return wrong;
    }

    WalkSession session;
    MainWindow window{session};
};

} // namespace

TEST_F(WalkedWindow, EveryZoomThatFitsShowsThePictureInSolidBlocks) {
    const QImage picture = copied();
    ASSERT_EQ(picture.size(), QSize(320, 200));
    QWidget& surface = *window.findChild<QWidget*>(QStringLiteral("Picture1"));
    // Counts the zooms really compared, since one that does not fit is skipped and would otherwise
    // go unnoticed.
    int shownZooms = 0;
    for (int zoom = 1; zoom <= largestZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        if (!window.zoomFits(zoom)) continue;
        trigger(QStringLiteral("mnuZoom%1").arg(zoom));
        QTest::qWait(300);
        EXPECT_EQ(window.centralWidget()->size(), QSize(335, 248) * zoom);
        const QRect where(surface.mapToGlobal(QPoint(0, 0)), QSize(320, 200) * zoom);
        EXPECT_EQ(mismatches(where, picture), 0);
        ++shownZooms;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Four times 248 is 992 rows, which 1080 can hold; five times would need 1240.
    EXPECT_EQ(shownZooms, screen.height() >= 1080 ? 4 : 2);
}

TEST_F(WalkedWindow, FullScreenShowsTheLargestWholeScaleCentredOnBlackAndEscapeComesBack) {
    const QImage picture = copied();
    const QRect place = window.frameGeometry();
    trigger(QStringLiteral("mnuFullScreen"));
    QTest::qWait(500);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int scale = std::min(screen.width() / 320, screen.height() / 200);
    // At 1024 x 768 both divisions give 3; at 1920 x 1080 they give 6 and 5, and the smaller
    // counts.
    EXPECT_EQ(scale, screen.width() == 1024 ? 3 : 5);
    const QRect surface(
        QPoint((screen.width() - 320 * scale) / 2, (screen.height() - 200 * scale) / 2),
        QSize(320, 200) * scale);
    EXPECT_EQ(mismatches(surface, picture), 0);
    const QImage whole = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // bottomRight() is the last pixel inside the rectangle, so one step further out is the first
    // that must be black.
    for (const QPoint p : {QPoint(0, 0), QPoint(screen.width() - 1, screen.height() - 1),
                           surface.topLeft() - QPoint(1, 1), surface.bottomRight() + QPoint(1, 1)})
        EXPECT_EQ(whole.pixelColor(p), Qt::black) << p.x() << "," << p.y();

    EXPECT_TRUE(window.fullScreenView().isActiveWindow());
    // The key event goes straight to the view from within Qt, so only the check before it shows
    // that the view became the active window.
    QTest::keyClick(&window.fullScreenView(), Qt::Key_Escape);
    QTest::qWait(300);
    EXPECT_EQ(window.frameGeometry(), place);
    EXPECT_FALSE(window.isFullScreenShown());
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // QApplication picks its platform as it is constructed, so the choice has to be in the
    // environment first.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
