/*
 * Drives the main window as a user would and checks what its widgets show against the walk behind
 * them. The opening tests look at texts, places, colours and font before anything has run; the
 * later ones toggle the walk with press(), let it move with runPasses() or a wait, and compare
 * labels, raster and pass count. A stop is proved by reading the pass count, waiting, and reading
 * it again. Tests that count paints or events take the clock over first, so that time moves only
 * by advance().
 */
#include "design/version.h"
#include "event_count.h"
#include "window_fixture.h"

#include <QMenuBar>

namespace {

// Reads the raster, not the widget, and ends at the first pixel of another colour. What reaches
// the screen has to be checked apart, by grabbing the picture.
bool plain(const Raster& raster, ColourValue colour) {
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.pixel(x, y) != colour) return false;
    return true;
}

constexpr ColourValue grey = rgbColour(192, 192, 192);

} // namespace

TEST_F(WindowTest, TitleCarriesTheVersion) {
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Morvane v") + QString::fromLatin1(morvaneVersion));
}

TEST_F(WindowTest, OpensStoppedWithTheDesignedTextsAndAGreySurface) {
    EXPECT_EQ(text("Label1"), "Label1");
    EXPECT_EQ(text("Label2"), "Label2");
    EXPECT_EQ(text("Label3"), "Xpos");
    EXPECT_EQ(text("Label4"), "Ypos");
    EXPECT_EQ(text("Label5"), "Off");
    EXPECT_EQ(find<QPushButton>("Command1").text(), "Toggle On/Off");
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(plain(raster(), grey));
    // grab() renders the widget, so this covers the painting as well as the raster. The points are
    // the first pixel, the last pixel of 320 by 200, and one near the middle.
    const QImage shown = picture().grab().toImage();
    EXPECT_EQ(shown.size(), QSize(320, 200));
    for (const QPoint p : {QPoint(0, 0), QPoint(319, 199), QPoint(160, 100)})
        EXPECT_EQ(shown.pixelColor(p), QColor(192, 192, 192));
}

// The expected state comes from a single startUp on a new random source, so the window's own state
// must equal it before any press.
TEST_F(WindowTest, LoadFillsTheWalkStateOnce) {
    RandomSource fresh;
    WalkState expected;
    expected.startUp(fresh);
    EXPECT_TRUE(state == expected);
}

TEST_F(WindowTest, ControlsStandAtTheirDesignedPlaces) {
    QWidget* client = window.centralWidget();
    EXPECT_EQ(client->size(), QSize(335, 248));
    EXPECT_EQ(client->mapTo(&window, QPoint(0, 0)).y(), window.menuBar()->height());
    // Equal smallest and largest sizes keep the user from resizing the window, so the fixed places
    // below hold.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    struct Place {
        const char* name;
        QPoint topLeft;
    };
    for (const auto& [name, topLeft] :
         {Place{"Command1", {48, 216}}, Place{"Picture1", {8, 8}}, Place{"Label5", {258, 216}},
          Place{"Label4", {216, 232}}, Place{"Label3", {216, 216}}, Place{"Label2", {176, 232}},
          Place{"Label1", {176, 216}}})
        EXPECT_EQ(find<QWidget>(name).pos(), topLeft) << name;
    EXPECT_EQ(find<QWidget>("Command1").size(), QSize(89, 25));
    EXPECT_EQ(picture().size(), QSize(320, 200));
}

// The short run comes first so that the geometry is checked after the labels have been in use, not
// just with their opening texts.
TEST_F(WindowTest, NoTwoControlsOverlapAndAllFitTheClientArea) {
    press();
    runPasses(10);
    press();
    const char* names[] = {"Command1", "Picture1", "Label1", "Label2",
                           "Label3",   "Label4",   "Label5"};
    const QRect client(QPoint(0, 0), window.centralWidget()->size());
    for (const char* a : names) {
        EXPECT_TRUE(client.contains(find<QWidget>(a).geometry())) << a;
        for (const char* b : names) {
            // Both loops walk the same array, so comparing the pointers is enough to skip a
            // control paired with itself. Rectangles that merely touch do not intersect: Label1 at
            // y 216 may be 16 pixels high, rows 216 to 231, above Label2 at 232.
            if (a != b) {
                EXPECT_FALSE(find<QWidget>(a).geometry().intersects(find<QWidget>(b).geometry()))
                    << a << " overlaps " << b;
            }
        }
    }
}

TEST_F(WindowTest, LabelsCarryTheirColoursAndFont) {
    const QColor blue(0, 0, 255);
    EXPECT_EQ(find<QLabel>("Label1").palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(find<QLabel>("Label2").palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(192, 192, 192));
    const QLabel& status = find<QLabel>("Label5");
    EXPECT_TRUE(status.font().bold());
    // A point is a 72nd of an inch, so 13.5 * 96 / 72 = 18 pixels.
    EXPECT_EQ(status.font().pixelSize(), 18); // 13.5 point at 96 dots an inch
    EXPECT_TRUE(status.alignment() & Qt::AlignHCenter);
    EXPECT_EQ(status.size(), status.sizeHint());
}

TEST_F(WindowTest, FirstPressStartsTheWalkAndSecondStopsIt) {
    press();
    EXPECT_EQ(text("Label5"), "On");
    EXPECT_TRUE(session.running());
    runPasses(1000);
    QTest::qWait(40);
    EXPECT_FALSE(plain(raster(), grey));
    EXPECT_NE(text("Label1"), "Label1");

    press();
    EXPECT_EQ(text("Label5"), "Off");
    EXPECT_FALSE(session.running());
    // This wait lets work already queued at the press finish before the values are taken, so a
    // difference after the next wait can only come from a walk still running.
    QTest::qWait(30);
    const quint64 passes = passCount();
    const auto pixels = snapshot();
    const int x = state.x;
    const int y = state.y;
    QTest::qWait(100);
    EXPECT_EQ(passCount(), passes);
    EXPECT_EQ(snapshot(), pixels);
    // The labels must end on the position where the walk stopped, not on that of an earlier frame.
    EXPECT_EQ(text("Label1"), QString::number(x));
    EXPECT_EQ(text("Label2"), QString::number(y));
}

TEST_F(WindowTest, LabelsShowWholePositionsInRange) {
    press();
    int read = 0;
    for (int frame = 0; frame < 10; ++frame) {
        QTest::qWait(20);
        bool xOk = false;
        bool yOk = false;
        const int x = text("Label1").toInt(&xOk);
        const int y = text("Label2").toInt(&yOk);
        // Until a first position is shown the label holds its opening text, which is no number;
        // such a round is skipped, and up to four of the ten may be.
        if (text("Label1") == "Label1") continue;
        ASSERT_TRUE(xOk && yOk) << text("Label1").toStdString() << " "
                                << text("Label2").toStdString();
        EXPECT_GE(x, 0);
        // Both upper bounds are inclusive: 320 and 200 lie one past the last column, 319, and the
        // last row, 199.
        EXPECT_LE(x, 320);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 200);
        ++read;
    }
    EXPECT_GT(read, 5);
    press();
}

TEST_F(WindowTest, ResumesWhereTheWalkStopped) {
    press();
    runPasses(500);
    press();
    QTest::qWait(20);
    const int x = state.x;
    const int y = state.y;
    const int heading = state.heading;
    const auto pixels = snapshot();
    const quint64 passes = passCount();

    press();
    // Checked before more passes are asked for: a start that set the walk up afresh would show
    // here as a jump in position or heading.
    EXPECT_EQ(state.x, x);
    EXPECT_EQ(state.y, y);
    EXPECT_EQ(state.heading, heading);
    runPasses(100);
    press();
    EXPECT_GT(passCount(), passes);
    EXPECT_NE(snapshot(), pixels);
    EXPECT_EQ(state.mark, Mark::dot);
}

TEST_F(WindowTest, ManyQuickPressesLeaveOneLoopInTheStateOfTheLastPress) {
    // An odd number of presses from a stopped walk leaves it running. Handling events between
    // presses lets each start take effect, so a loop that outlived its stop would keep the pass
    // count moving after the final press.
    for (int i = 0; i < 21; ++i) {
        press();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(session.running());
    EXPECT_EQ(text("Label5"), "On");
    runPasses(100);
    press();
    EXPECT_EQ(text("Label5"), "Off");
    QTest::qWait(20);
    const quint64 passes = passCount();
    QTest::qWait(60);
    EXPECT_EQ(passCount(), passes);
}

TEST_F(WindowTest, ClosingWhileRunningStopsTheWalk) {
    press();
    runPasses(100);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(session.running());
    const quint64 passes = passCount();
    QTest::qWait(60);
    EXPECT_EQ(passCount(), passes);
}

TEST_F(WindowTest, SurfaceRepaintsAtTheFrameRateWhileRunning) {
    takeOverClock();
    press();
    const quint64 before = picture().paintCount();
    const quint64 passesBefore = passCount();
    // Half a second in nanoseconds. The bounds of 10 and 45 paints mean 20 to 90 a second, and
    // each paint must stand for more than 20 passes on average.
    advance(500'000'000);
    const quint64 frames = picture().paintCount() - before;
    const quint64 passes = passCount() - passesBefore;
    press();
    EXPECT_GE(frames, 10u);
    EXPECT_LE(frames, 45u);
    EXPECT_GT(passes, 20 * frames);
}

// The labels of a frame's new position are painted in the surface's own paint of the frame: no
// request for another is left waiting, where neither label changes size.
TEST_F(WindowTest, AFrameLeavesNoUpdateRequestWaiting) {
    takeOverClock();
    action("mnuSpeedCrawl").trigger();
    press();
    advance(100'000'000);
    // Requests posted so far are delivered before the filter is installed, so they are not
    // counted.
    QCoreApplication::sendPostedEvents();
    EventsOfType requests(QEvent::UpdateRequest);
    window.installEventFilter(&requests);
    const auto shown = [this] {
        const QLabel& x = find<QLabel>("Label1");
        const QLabel& y = find<QLabel>("Label2");
        return std::tuple(x.text(), y.text(), x.size(), y.size(), picture().paintCount());
    };
    int checked = 0;
    // Steps of one millisecond, for at most ten seconds of the moved clock, until five fitting
    // frames have been seen.
    for (int step = 0; step < 10'000 && checked < 5; ++step) {
        QCoreApplication::sendPostedEvents();
        const auto [x, y, xSize, ySize, paints] = shown();
        advance(1'000'000);
        const auto [newX, newY, newXSize, newYSize, newPaints] = shown();
        // A step counts only if a position text changed, both labels kept their size and the
        // surface was painted; a label that changes size may rightly ask for another update.
        if ((newX == x && newY == y) || newXSize != xSize || newYSize != ySize ||
            newPaints == paints)
            continue;
        ++checked;
        // Requests handled during advance() are already in this count, so a rise after the posted
        // events are sent is one that was left waiting.
        const int painted = requests.count;
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(requests.count, painted) << "from " << x.toStdString() << "," << y.toStdString();
    }
    press();
    // Without this the test would pass even if no step had met the conditions.
    EXPECT_EQ(checked, 5);
}
