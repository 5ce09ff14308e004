/*
 * Checks how the window shows the surface at each zoom and in full screen, and which choices a new
 * window remembers. The fixture paints some passes and stops the walk, so that a grab of the
 * screen can be compared with a raster that no longer changes; mismatches() does this by scaling
 * the raster's picture itself. Zoom and speed outlive a window, so the fixture sets both back
 * after each test. Several expectations are worked out from the actual screen, since it decides
 * which zooms fit.
 */
#include "record/picture_file.h"
#include "window/fixed_look.h"
#include "window/full_screen_view.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

namespace {

// Each design place at zoom 1, and the pixel size of the control's font (0 for none).
struct Place {
    const char* name;
    QPoint topLeft;
    int fontPixels;
};
constexpr Place places[] = {
    {"Picture1", {8, 8}, 0},    {"Command1", {48, 216}, 11}, {"Label5", {258, 216}, 18},
    {"Label4", {216, 232}, 11}, {"Label3", {216, 216}, 11},  {"Label2", {176, 232}, 11},
    {"Label1", {176, 216}, 11},
};

// How many pixels of the shown image differ from the picture scaled by nearest neighbour into
// the rectangle.
int mismatches(const QImage& shown, const QRect& where, const QImage& picture) {
    // Taken from the width alone, so the rectangle must be the same whole multiple of the picture
    // in both directions and lie inside the shown image. At a width of 960 the scale is 3, and
    // shown columns 0 to 2 all come from picture column 0.
    const int scale = where.width() / picture.width();
    int wrong = 0;
    for (int y = 0; y < where.height(); ++y)
        for (int x = 0; x < where.width(); ++x)
            wrong += shown.pixel(where.left() + x, where.top() + y) !=
                     picture.pixel(x / scale, y / scale);
    return wrong;
}

class ViewTest : public WindowTest {
protected:
    ViewTest() {
        press();
        runPasses(2000);
        press();
        session.showFrameNow();
    }
    // Chosen zooms and speeds are remembered: the next test starts from the defaults again.
    ~ViewTest() override {
        // The fixture is destroyed after a failed assertion too, so a failing test does not pass
        // its zoom on. The window still exists here, since the base class is destroyed later.
        action("mnuZoom1").trigger();
        action("mnuSpeedFull").trigger();
    }

    // The zooms at which the window fits the screen.
    QList<int> fittingZooms() {
        // In ascending order, which the zoom key test relies on when it steps by index.
        QList<int> zooms;
        for (int zoom = 1; zoom <= largestZoom; ++zoom)
            if (window.zoomFits(zoom)) zooms << zoom;
        return zooms;
    }

    // Hides the base class's picture(), which is the widget. The zoom test therefore names
    // WindowTest::picture() when it grabs what is shown.
    QImage picture() { return pictureOf(raster()); }
    FullScreenView& view() { return window.fullScreenView(); }
};

} // namespace

TEST_F(ViewTest, ZoomScalesEveryPlaceSizeAndFontAndLeavesTheWalkAsItWas) {
    const WalkState before = state;
    const QImage pixels = picture();
    for (const int zoom : fittingZooms()) {
        SCOPED_TRACE(zoom);
        action(QString("mnuZoom%1").arg(zoom).toLatin1()).trigger();
        EXPECT_EQ(session.zoom(), zoom);
        EXPECT_TRUE(action(QString("mnuZoom%1").arg(zoom).toLatin1()).isChecked());
        EXPECT_EQ(window.centralWidget()->size(), QSize(335, 248) * zoom);
        // Equal limits keep the user from resizing the window, so only a zoom changes its size.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        for (const auto& [name, topLeft, fontPixels] : places) {
            const QWidget& control = find<QWidget>(name);
            // At zoom 2, for example, Command1 has to stand at 96, 432 with a font of 22 pixels.
            EXPECT_EQ(control.pos(), topLeft * zoom) << name;
            if (fontPixels) {
                EXPECT_EQ(control.font().pixelSize(), fontPixels * zoom) << name;
            }
            if (const auto* label = qobject_cast<const QLabel*>(&control)) {
                // Glyph widths need not grow exactly with the font size, so each label is checked
                // for room for its text at every zoom.
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            }
        }
        EXPECT_EQ(find<QWidget>("Command1").size(), QSize(89, 25) * zoom);
        EXPECT_EQ(window.menuBar()->font().pixelSize(), 12 * zoom);
        const QImage shown =
            WindowTest::picture().grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(320, 200) * zoom);
        EXPECT_EQ(mismatches(shown, shown.rect(), pixels), 0);
        EXPECT_TRUE(state == before);
        EXPECT_EQ(picture(), pixels);
    }
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(ViewTest, ZoomKeysStepThroughTheZoomsThatFitAndBackToOne) {
    const QList<int> zooms = fittingZooms();
    // The test reads the last zoom but one by index, so it needs at least two.
    ASSERT_GE(zooms.size(), 2);
    QWidget& focus = find<QWidget>("Command1");
    // Goes one key past the last zoom. With four zooms the expected indices are 1, 2, 3 and 3, so
    // the last press must change nothing.
    for (int i = 1; i < zooms.size() + 1; ++i) {
        QTest::keyClick(&focus, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(session.zoom(), zooms[std::min<qsizetype>(i, zooms.size() - 1)]);
    }
    QTest::keyClick(&focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(session.zoom(), zooms[zooms.size() - 2]);
    QTest::keyClick(&focus, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(session.zoom(), 1);
    EXPECT_TRUE(action("mnuZoom1").isChecked());
    // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key has to zoom
    // in as well.
    QTest::keyClick(&focus, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(session.zoom(), 2);
    QTest::keyClick(&focus, Qt::Key_Minus, Qt::ControlModifier);
    // Already at zoom 1, so this second press must have no effect.
    QTest::keyClick(&focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(session.zoom(), 1);
}

TEST_F(ViewTest, AZoomWhoseWindowDoesNotFitTheScreenIsDisabled) {
    const QSize available = window.screen()->availableGeometry().size();
    for (int zoom = 1; zoom <= largestZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        // The menu bar is measured at zoom 1 and grows with the zoom. Zoom 3 needs 1005 x 744 plus
        // three bar heights, so on 1024 x 768 it fits only with a bar of at most 8 pixels.
        const bool fits =
            335 * zoom <= available.width() &&
            248 * zoom + window.menuBar()->sizeHint().height() * zoom <= available.height();
        // Zoom 1 stays enabled even on a screen too small for it, so that one choice is always
        // left.
        EXPECT_EQ(action(QString("mnuZoom%1").arg(zoom).toLatin1()).isEnabled(), fits || zoom == 1);
    }
}

TEST_F(ViewTest, ZoomAndSpeedAreRememberedAndTheDesignsSettingsAreNot) {
    action("mnuZoom2").trigger();
    action("mnuSpeedCrawl").trigger();
    action("mnuLines").trigger();
    action("mnuBGColorSetting2").trigger();
    // The first window is still open, so the zoom and speed must have been stored when they were
    // chosen, not when the window closes.
    WalkSession nextSession;
    MainWindow next(nextSession);
    EXPECT_EQ(nextSession.zoom(), 2);
    EXPECT_EQ(nextSession.speed(), 20);
    EXPECT_TRUE(next.findChild<QAction*>("mnuSpeedCrawl")->isChecked());
    EXPECT_TRUE(next.findChild<QAction*>("mnuPixelS")->isChecked());
    EXPECT_TRUE(next.findChild<QAction*>("mnuBGColorSetting1")->isChecked());
    EXPECT_EQ(nextSession.walkState().mark, Mark::dot);
}

TEST_F(ViewTest, FullScreenShowsOnlyTheSurfaceScaledAndCentredOnBlackAndEscapeBringsTheWindowBack) {
    // A zoom other than the default shows that leaving full screen restores the window as it was,
    // not as it starts.
    action("mnuZoom2").trigger();
    const QRect place = window.geometry();
    const QImage pixels = picture();
    action("mnuFullScreen").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    EXPECT_TRUE(action("mnuFullScreen").isChecked());
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(view().geometry(), screen);
    const int scale = std::min(screen.width() / 320, screen.height() / 200);
    EXPECT_EQ(view().scale(), scale);
    const QRect surface((screen.width() - 320 * scale) / 2, (screen.height() - 200 * scale) / 2,
                        320 * scale, 200 * scale);
    EXPECT_EQ(view().surfaceRect(), surface);
    const QImage shown = view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(mismatches(shown, surface, pixels), 0);
    // The screen's first and last pixels, and the pixels diagonally just outside the surface,
    // where a surface drawn one pixel too large would show. Where the surface reaches the screen's
    // edge, such a point lies outside the image and is skipped.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1),
          surface.topLeft() - QPoint(1, 1), surface.bottomRight() + QPoint(1, 1)})
        if (shown.rect().contains(corner)) {
            EXPECT_EQ(shown.pixelColor(corner), Qt::black) << corner.x();
        }

    // Only the surface is up: the window and its controls are hidden, for a screen reader too.
    EXPECT_FALSE(window.isVisible());
    for (const char* control : {"Command1", "Label1", "Label5", "Picture1"}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&find<QWidget>(control));
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->state().invisible) << control << " is showing under the full-screen view";
    }

    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_FALSE(view().isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(action("mnuFullScreen").isChecked());
    EXPECT_EQ(window.geometry(), place);
    EXPECT_EQ(session.zoom(), 2);
}

TEST_F(ViewTest, InFullScreenSpaceAndEnterToggleTheWalkWhichNeverStopsForTheView) {
    press();
    action("mnuFullScreen").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    EXPECT_TRUE(session.running());
    runPasses(100);
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_FALSE(session.running());
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_TRUE(session.running());
    // The main window is hidden in full screen and its shortcuts with it, so these actions must
    // belong to the view as well to keep their keys.
    for (const char* item : {"mnuFullScreen", "mnuSavePicture", "mnuCopyPicture", "mnuQuit"})
        EXPECT_TRUE(view().actions().contains(&action(item))) << item << " has no key there";
    // The action is checked by now, so triggering it again leaves full screen, and the walk must
    // run on through this change too.
    action("mnuFullScreen").trigger();
    EXPECT_FALSE(view().isVisible());
    EXPECT_TRUE(session.running());
    runPasses(100);
    press();
}

TEST_F(ViewTest, ThePointerHidesAfterTwoSecondsWithoutMotion) {
    action("mnuFullScreen").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
    EXPECT_NE(view().cursor().shape(), Qt::BlankCursor);
    // The limit of 3 seconds leaves one to spare after the 2 seconds at which the pointer should
    // hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().cursor().shape() == Qt::BlankCursor; }, 3000));
    QTest::mouseMove(&view(), QPoint(40, 40));
    EXPECT_NE(view().cursor().shape(), Qt::BlankCursor);
    action("mnuFullScreen").trigger();
}
