#include "design/backgrounds.h"
#include "design/options.h"
#include "design/speeds.h"
#include "session/walk_session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A session with kept choices of its own, counting what it signals.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        session = std::make_unique<WalkSession>();
        session->startUp();
        QObject::connect(session.get(), &WalkSession::optionChosen,
                         [this](const OptionChoice& choice) { options.push_back(&choice); });
        QObject::connect(session.get(), &WalkSession::backgroundChanged,
                         [this](int choice) { backgrounds.push_back(choice); });
        QObject::connect(&session->walkLoop(), &WalkLoop::frameDue, [this] { ++frames; });
    }

    bool plain(ColourValue colour) const {
        const Raster& pixels = session->raster();
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                if (pixels.pixel(x, y) != colour) return false;
        return true;
    }

    QTemporaryDir config;
    std::unique_ptr<WalkSession> session;
    std::vector<const OptionChoice*> options;
    std::vector<int> backgrounds;
    int frames = 0;
};

} // namespace

// Every choice of every group stores its code in its field, and is said once, when it changes.
TEST_F(SessionTest, EachOptionStoresItsCodeInItsFieldAndIsSaidOnceWhenItChanges) {
    for (const OptionGroup* group : optionGroups)
        for (const OptionChoice& choice : group->choices) {
            const bool changes = session->walkState().*group->field != choice.code;
            options.clear();
            session->choose(choice);
            EXPECT_EQ(session->walkState().*group->field, choice.code) << choice.objectName;
            EXPECT_EQ(options, changes ? std::vector{&choice} : std::vector<const OptionChoice*>{})
                << choice.objectName;
            options.clear();
            session->choose(choice);
            EXPECT_TRUE(options.empty()) << choice.objectName << " was said again";
        }
}

// A background is stored as bgchoice and repaints the surface at once, a frame due; chosen again
// it repaints again, without being said to change.
TEST_F(SessionTest, ABackgroundRepaintsTheSurfaceAtOnceAndAgainWhenChosenAgain) {
    session->raster().PSet(10, 10, rgbColour(255, 0, 0));
    session->setBackground(2);
    EXPECT_EQ(session->walkState().bgchoice, 2);
    EXPECT_TRUE(plain(rgbColour(0, 0, 0)));
    EXPECT_EQ(frames, 1);
    session->raster().PSet(10, 10, rgbColour(255, 0, 0));
    session->setBackground(2);
    EXPECT_TRUE(plain(rgbColour(0, 0, 0)));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(backgrounds, std::vector{2});
}

TEST_F(SessionTest, BgcolorIgnoresValuesOutsideTheTable) {
    session->raster().PSet(50, 50, rgbColour(255, 0, 0));
    for (int value : {0, 11, -1, 100}) {
        session->bgcolor(value);
        EXPECT_EQ(session->raster().pixel(50, 50), rgbColour(255, 0, 0)) << value;
        EXPECT_EQ(session->raster().BackColor(), rgbColour(192, 192, 192)) << value;
    }
    int aqua = 7;
    session->bgcolor(aqua);
    EXPECT_TRUE(plain(rgbColour(0, 255, 255)));
    EXPECT_EQ(frames, 1);
}

// The speed and the zoom are kept for the next session only when asked; the zoom stays in 1..4.
TEST_F(SessionTest, SpeedAndZoomAreKeptForTheNextSessionOnlyWhenAsked) {
    std::vector<int> speeds, zooms;
    QObject::connect(session.get(), &WalkSession::speedChanged,
                     [&](int passesPerSecond) { speeds.push_back(passesPerSecond); });
    QObject::connect(session.get(), &WalkSession::zoomChanged,
                     [&](int factor) { zooms.push_back(factor); });
    session->setSpeed(20);
    session->setZoom(9);
    EXPECT_EQ(session->speed(), 20);
    EXPECT_EQ(session->zoom(), 4);
    EXPECT_FALSE(WalkSession().preferences().speed());
    session->setSpeed(2000, WalkSession::Keeping::remembered);
    session->setZoom(3, WalkSession::Keeping::remembered);
    session->setZoom(3);
    EXPECT_EQ(speeds, (std::vector{20, 2000}));
    EXPECT_EQ(zooms, (std::vector{4, 3}));
    const WalkSession next;
    EXPECT_EQ(next.speed(), 2000) << "the next session walks at the speed kept";
    EXPECT_EQ(WalkSession().preferences().zoom(), 3);
}

// The start-up values are the design's; running starts and stops the loop, said once a change.
TEST_F(SessionTest, StartUpGivesTheDesignsValuesAndRunningStartsAndStopsTheLoop) {
    const WalkState& state = session->walkState();
    EXPECT_EQ(state.drawobject, WalkState::drawDots);
    EXPECT_EQ(state.pixelspacing, 1);
    EXPECT_EQ(state.refreshmode, WalkState::refreshNever);
    EXPECT_EQ(state.colorset, WalkState::colourWholePalette);
    EXPECT_FALSE(session->running());
    std::vector<bool> running;
    QObject::connect(session.get(), &WalkSession::runningChanged,
                     [&](bool on) { running.push_back(on); });
    session->setRunning(true);
    session->setRunning(true);
    EXPECT_TRUE(session->walkLoop().isRunning());
    EXPECT_TRUE(state.running);
    session->setRunning(false);
    EXPECT_FALSE(session->walkLoop().isRunning());
    EXPECT_EQ(running, (std::vector{true, false}));
}
