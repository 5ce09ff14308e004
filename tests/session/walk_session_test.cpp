#include "design/backgrounds.h"
#include "design/options.h"
#include "design/speeds.h"
#include "session/walk_session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A session with kept choices of its own, writing down every change it signals.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        session = std::make_unique<WalkSession>();
        session->startUp();
        const auto note = [this](const char* what) {
            return [this, what](auto value) { said.push_back({what, static_cast<int>(value)}); };
        };
        QObject::connect(session.get(), &WalkSession::markChanged, note("mark"));
        QObject::connect(session.get(), &WalkSession::refreshChanged, note("refresh"));
        QObject::connect(session.get(), &WalkSession::spacingChanged, note("spacing"));
        QObject::connect(session.get(), &WalkSession::coloursChanged, note("colours"));
        QObject::connect(session.get(), &WalkSession::backgroundChanged, note("background"));
        QObject::connect(session.get(), &WalkSession::speedChanged, note("speed"));
        QObject::connect(session.get(), &WalkSession::zoomChanged, note("zoom"));
        QObject::connect(session.get(), &WalkSession::frameShown,
                         [this](const WalkFrame& frame) { boxes.push_back(frame.changed); });
    }

    bool plain(ColourValue colour) const {
        const Raster& pixels = session->raster();
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                if (pixels.pixel(x, y) != colour) return false;
        return true;
    }

    struct Said {
        std::string what;
        int value;
        bool operator==(const Said&) const = default;
    };

    QTemporaryDir config;
    std::unique_ptr<WalkSession> session;
    std::vector<Said> said;
    std::vector<DirtyBox> boxes;
};

const char* nameOf(Setting setting) {
    switch (setting) {
    case Setting::mark:
        return "mark";
    case Setting::refresh:
        return "refresh";
    case Setting::spacing:
        return "spacing";
    case Setting::colours:
        return "colours";
    }
    return "";
}

} // namespace

// Every item of every group sets its setting to its code, which the walk state then holds, and
// is said once, when it changes.
TEST_F(SessionTest, EachOptionSetsItsSettingAndIsSaidOnceWhenItChanges) {
    for (const OptionGroup* group : optionGroups)
        for (const OptionChoice& choice : group->choices) {
            const bool changes = session->code(group->setting) != choice.code;
            said.clear();
            session->choose(choice);
            EXPECT_EQ(session->code(group->setting), choice.code) << choice.objectName;
            const std::vector<Said> expected{{nameOf(group->setting), choice.code}};
            EXPECT_EQ(said, changes ? expected : std::vector<Said>{}) << choice.objectName;
            said.clear();
            session->choose(choice);
            EXPECT_TRUE(said.empty()) << choice.objectName << " was said again";
        }
    const WalkState& state = session->walkState();
    EXPECT_EQ(state.mark, Mark::line);
    EXPECT_EQ(state.refresh, Refresh::onWrap);
    EXPECT_EQ(state.spacing, 6);
    EXPECT_EQ(state.colours, Colours::whiteAndYellow);
}

// A value outside a setting's table changes nothing and is not said, whichever setter gets it.
TEST_F(SessionTest, ValuesOutsideTheTablesAreRefused) {
    const WalkState before = session->walkState();
    session->setMark(static_cast<Mark>(0));
    session->setMark(static_cast<Mark>(3));
    session->setRefresh(static_cast<Refresh>(4));
    session->setSpacing(0);
    session->setSpacing(7);
    session->setColours(static_cast<Colours>(-1));
    for (int background : {0, 11, -1})
        session->setBackground(background);
    for (int speed : {1, -20, 123456})
        session->setSpeed(speed, WalkSession::Keeping::remembered);
    for (int zoom : {0, 5, -1})
        session->setZoom(zoom, WalkSession::Keeping::remembered);
    const OptionChoice stranger{"x", "x", "x", 1};
    session->choose(stranger);
    EXPECT_EQ(session->walkState(), before);
    EXPECT_EQ(session->background(), 1);
    EXPECT_EQ(session->speed(), fullSpeed);
    EXPECT_EQ(session->zoom(), 1);
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(boxes.empty()) << "a refused background repainted the surface";
    EXPECT_TRUE(plain(rgbColour(192, 192, 192)));
}

// A background repaints the surface at once, in a frame whose box is the whole surface; chosen
// again it repaints again without being said to change.
TEST_F(SessionTest, ABackgroundRepaintsTheSurfaceAtOnceAndAgainWhenChosenAgain) {
    session->setBackground(2);
    EXPECT_TRUE(plain(rgbColour(0, 0, 0)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].right - boxes[0].left, Raster::width);
    EXPECT_EQ(boxes[0].bottom - boxes[0].top, Raster::height);
    session->setBackground(7);
    session->setBackground(7);
    EXPECT_TRUE(plain(rgbColour(0, 255, 255)));
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[2].empty()) << "the same background again changes no pixel";
    EXPECT_EQ(said, (std::vector<Said>{{"background", 2}, {"background", 7}}));
    EXPECT_EQ(session->background(), 7);
}

// The speed and the zoom are kept for the next session only when asked.
TEST_F(SessionTest, SpeedAndZoomAreKeptForTheNextSessionOnlyWhenAsked) {
    session->setSpeed(20);
    session->setZoom(4);
    EXPECT_EQ(session->speed(), 20);
    EXPECT_EQ(session->zoom(), 4);
    EXPECT_EQ(WalkSession().rememberedZoom(), 1);
    session->setSpeed(2000, WalkSession::Keeping::remembered);
    session->setZoom(3, WalkSession::Keeping::remembered);
    session->setZoom(3);
    EXPECT_EQ(said, (std::vector<Said>{{"speed", 20}, {"zoom", 4}, {"speed", 2000}, {"zoom", 3}}));
    WalkSession next;
    next.startUp();
    EXPECT_EQ(next.speed(), 2000) << "the next window walks at the speed kept";
    EXPECT_EQ(next.rememberedZoom(), 3);
}

// What the walk is shown for sets its speed at start-up: the speed kept, if any, for a window
// (else Full) and a screensaver (else Slow); Slow for a recording, whatever was kept.
TEST_F(SessionTest, ThePurposeSetsTheSpeedAtStartUp) {
    using Purpose = WalkSession::Purpose;
    const auto speedAtStart = [](Purpose purpose) {
        WalkSession started(FrameSchedule::steadyClock, std::nullopt, purpose);
        started.startUp();
        return started.speed();
    };
    EXPECT_EQ(speedAtStart(Purpose::window), fullSpeed);
    EXPECT_EQ(speedAtStart(Purpose::screensaver), slowSpeed);
    EXPECT_EQ(speedAtStart(Purpose::recording), slowSpeed);
    session->setSpeed(20000, WalkSession::Keeping::remembered);
    EXPECT_EQ(speedAtStart(Purpose::window), 20000);
    EXPECT_EQ(speedAtStart(Purpose::screensaver), 20000);
    EXPECT_EQ(speedAtStart(Purpose::recording), slowSpeed);
}

// The start-up values are the design's; running starts and stops the loop, said once a change,
// and stopping shows a last frame.
TEST_F(SessionTest, StartUpGivesTheDesignsValuesAndRunningStartsAndStopsTheLoop) {
    const WalkState& state = session->walkState();
    EXPECT_EQ(state.mark, Mark::dot);
    EXPECT_EQ(state.spacing, 1);
    EXPECT_EQ(state.refresh, Refresh::never);
    EXPECT_EQ(state.colours, Colours::wholePalette);
    EXPECT_FALSE(session->running());
    std::vector<bool> running;
    QObject::connect(session.get(), &WalkSession::runningChanged,
                     [&](bool on) { running.push_back(on); });
    session->setRunning(true);
    session->setRunning(true);
    EXPECT_TRUE(session->running());
    session->setRunning(false);
    EXPECT_FALSE(session->running());
    EXPECT_EQ(running, (std::vector{true, false}));
    EXPECT_EQ(boxes.size(), 1u);
}
