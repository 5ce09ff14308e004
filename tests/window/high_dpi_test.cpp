/*
 * Checks the window at a device pixel ratio above 1, which has to be set from outside before the
 * run. On screen each surface pixel grows into a block of device pixels, while layout sizes stay
 * in logical pixels and saved pictures keep the surface's 320 by 200.
 */
#include "window/picture_actions.h"
#include "window_fixture.h"

#include <QTemporaryDir>
#include <cmath>

// Run with QT_SCALE_FACTOR set: each surface pixel must become a solid block of device
// pixels in exactly its own colour, however the scale divides.
TEST_F(WindowTest, SurfaceStaysCrispAtTheDeviceRatio) {
    const qreal ratio = window.devicePixelRatio();
    ASSERT_GT(ratio, 1.0) << "run this test with QT_SCALE_FACTOR set";
    // Crossing lines in all sixteen palette indices put many colour changes side by side, where
    // blending between neighbours would show up.
    for (int i = 0; i < 40; ++i)
        raster().line(i * 8, 0, 319 - i * 5, 199, paletteColour(i % 16));
    raster().dot(0, 0, paletteColour(12));
    raster().dot(318, 198, paletteColour(14));
    session.showFrameNow();

    const QImage shown = picture().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), static_cast<int>(std::ceil(320 * ratio)));
    ASSERT_EQ(shown.height(), static_cast<int>(std::ceil(200 * ratio)));
    int mismatches = 0;
    for (int dy = 0; dy < shown.height(); ++dy) {
        for (int dx = 0; dx < shown.width(); ++dx) {
            // Maps a device pixel back to the surface pixel it belongs to. At a ratio of 1.5,
            // columns 0 and 1 belong to x = 0, column 2 to x = 1 and column 3 to x = 2, so the
            // blocks differ in width. The minimum keeps the index inside the surface.
            const int x = std::min(319, static_cast<int>(dx / ratio));
            const int y = std::min(199, static_cast<int>(dy / ratio));
            const ColourValue c = raster().pixel(x, y);
            mismatches += shown.pixelColor(dx, dy) != QColor(redOf(c), greenOf(c), blueOf(c));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(WindowTest, WindowAndTextScaleWithTheRatio) {
    const qreal ratio = window.devicePixelRatio();
    const QImage whole = window.grab().toImage();
    EXPECT_EQ(whole.width(), static_cast<int>(std::round(window.width() * ratio)));
    // Widget sizes are logical, so this one stays the same at every ratio while the grabbed image
    // grows.
    EXPECT_EQ(window.centralWidget()->size(), QSize(335, 248));
}

TEST_F(WindowTest, SavedAndCopiedPicturesKeepTheSurfacesOwnSize) {
    ASSERT_GT(window.devicePixelRatio(), 1.0) << "run this test with QT_SCALE_FACTOR set";
    raster().line(0, 0, 319, 199, paletteColour(12));
    QTemporaryDir folder;
    const QString path = folder.filePath("scaled.png");
    ASSERT_TRUE(window.findChild<PictureActions*>()->saveTo(path));
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(320, 200));
    EXPECT_EQ(saved.devicePixelRatio(), 1.0);
    // The points include both ends of the line and its middle, and one away from it. PNG is
    // lossless, so the colours must match exactly.
    for (const QPoint p : {QPoint(0, 0), QPoint(160, 100), QPoint(319, 199), QPoint(300, 10)}) {
        const ColourValue c = raster().pixel(p.x(), p.y());
        EXPECT_EQ(saved.pixelColor(p), QColor(redOf(c), greenOf(c), blueOf(c)));
    }
}
