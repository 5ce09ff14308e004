/*
 * Checks the window's menu against tables of expected names, captions, check marks and stored
 * codes. Choices are made by triggering actions or by calling the session directly, and the tests
 * then compare the check marks, the session's codes and the raster. The tables list items in menu
 * order, so one index links an item, its action and its code. Tests that need drawn marks start
 * the walk with a button press and wait for a newly painted frame before they count pixels.
 */
#include "window/morvane_menu.h"
#include "window_fixture.h"

#include <QMenu>
#include <QMenuBar>
#include <string>

namespace {

// One expected menu entry: its object name, its caption as stored in the action, and whether it is
// checked when the window opens.
struct Item {
    const char* name;
    const char* caption;
    bool checked;
};

// One group of choices of which a single item is checked at a time. The vectors items and codes
// run in parallel and must have equal length, since the tests index both with the same i.
struct GroupCase {
    const char* menu;
    const char* caption;
    std::vector<Item> items;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    int (*stored)(const WalkSession&); // the code the session holds for the group
    std::vector<int> codes;            // the code each item stores, in menu order
};

// The order is that of the menu, not of the codes: Refresh lists 3, 2, 1, and the backgrounds are
// sorted by caption, so Aqua with code 7 comes first. Each group has exactly one item marked as
// checked. An ampersand is doubled because Qt takes a single one in a menu text as the mark of a
// keyboard mnemonic.
const std::vector<GroupCase> groups = {
    {"mnuDrawObject",
     "DrawObject",
     {{"mnuPixelS", "Pixels", true}, {"mnuLines", "Lines", false}},
     [](const WalkSession& session) { return session.code(Setting::mark); },
     {1, 2}},
    {"mnuRefresh",
     "Refresh",
     {{"mnuRefreshi3", "Never", true},
      {"mnuRefreshi2", "All the time.", false},
      {"mnuRefreshi1", "When Main Pixel Leaves Screen.", false}},
     [](const WalkSession& session) { return session.code(Setting::refresh); },
     {3, 2, 1}},
    {"mnuPixelspacing",
     "Pixel Spacing",
     {{"mnuPixelspacing1", "1", true},
      {"mnuPixelspacing2", "2", false},
      {"mnuPixelspacing3", "3", false},
      {"mnuPixelspacing4", "4", false},
      {"mnuPixelspacing5", "5", false},
      {"mnuPixelspacing6", "6", false}},
     [](const WalkSession& session) { return session.code(Setting::spacing); },
     {1, 2, 3, 4, 5, 6}},
    {"mnuColorsPic",
     "Pixel && Line Color",
     {{"mnuColorPic1", "First 16 Qbasic Colors at Random", true},
      {"mnuColorPic2", "Bright White && Bright Yellow", false}},
     [](const WalkSession& session) { return session.code(Setting::colours); },
     {1, 2}},
    {"mnuBGColorSetting",
     "PictureBox BG Color",
     {{"mnuBGColorSetting7", "Aqua", false},
      {"mnuBGColorSetting2", "Black", false},
      {"mnuBGColorSetting4", "Blue", false},
      {"mnuBGColorSetting10", "Brown", false},
      {"mnuBGColorSetting5", "Green", false},
      {"mnuBGColorSetting1", "Grey", true},
      {"mnuBGColorSetting9", "Orange", false},
      {"mnuBGColorSetting8", "Purple", false},
      {"mnuBGColorSetting3", "Red", false},
      {"mnuBGColorSetting6", "Yellow", false}},
     [](const WalkSession& session) { return session.background(); },
     {7, 2, 4, 10, 5, 1, 9, 8, 3, 6}},
};

struct BackgroundCase {
    const char* name;
    int choice;
    QColor colour;
};

// The colour each background code must give. Codes run from 1 to 10 here, while the menu table
// above has them in menu order.
const BackgroundCase backgroundCases[] = {
    {"mnuBGColorSetting1", 1, {192, 192, 192}}, {"mnuBGColorSetting2", 2, {0, 0, 0}},
    {"mnuBGColorSetting3", 3, {255, 0, 0}},     {"mnuBGColorSetting4", 4, {0, 0, 255}},
    {"mnuBGColorSetting5", 5, {0, 128, 0}},     {"mnuBGColorSetting6", 6, {255, 255, 0}},
    {"mnuBGColorSetting7", 7, {0, 255, 255}},   {"mnuBGColorSetting8", 8, {192, 0, 192}},
    {"mnuBGColorSetting9", 9, {255, 128, 0}},   {"mnuBGColorSetting10", 10, {128, 64, 0}},
};

// Lists the object names in the order the menu shows its actions, so comparing the list checks
// order and completeness together.
QStringList namesOf(const QMenu& menu) {
    QStringList names;
    for (const QAction* action : menu.actions())
        names << action->objectName();
    return names;
}

// Counts pixels that differ from the raster's own background, each comparison adding 0 or 1. A
// zero therefore means an empty surface but says nothing about which colour fills it; the tests
// check that colour separately.
int countMarked(const Raster& raster) {
    int marked = 0;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            marked += raster.pixel(x, y) != raster.background();
    return marked;
}

} // namespace

// Adds menu lookup and two picture helpers to the window fixture. Both helpers work on what the
// widget has painted, not just on the raster behind it.
class MenuTest : public WindowTest {
protected:
    QMenu& menu(const char* name) { return find<QMenu>(name); }

    // The menu object behind the window's menu bar.
    bool allShown(QColor colour) {
        // Handles queued events first, so that the grab is taken after any work the choice has
        // left in the queue.
        QCoreApplication::processEvents();
        const QImage shown = picture().grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) != colour) return false;
        return true;
    }

    // Runs the walk, under the given choices, until the next shown frame.
    void runAFrame() {
        // The paint count is read before the passes run, so a frame painted during them already
        // satisfies the wait below.
        const quint64 frames = picture().paintCount();
        runPasses(50);
        // A failed ASSERT leaves only this helper and not the calling test, which goes on with its
        // own checks after the failure is recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return picture().paintCount() > frames; }, 2000));
    }
};

TEST_F(MenuTest, TreeHasEveryItemInMenuOrder) {
    const QList<QAction*> top = window.menuBar()->actions();
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->objectName(), "mnuMorvane");
    EXPECT_EQ(top[0]->text(), "Morvane");
    // Only the first entry is checked, since the menu holds others after it, whereas the option
    // menus below are compared as whole lists.
    EXPECT_EQ(namesOf(menu("mnuMorvane")).front(), "mnuoptions");
    EXPECT_EQ(menu("mnuoptions").title(), "Options");
    EXPECT_EQ(namesOf(menu("mnuoptions")), (QStringList{"mnuDrawObject", "mnuDrawSettings",
                                                        "mnuColorsPic", "mnuBGColorSetting"}));
    EXPECT_EQ(menu("mnuDrawSettings").title(), "DrawSettings");
    EXPECT_EQ(namesOf(menu("mnuDrawSettings")), (QStringList{"mnuRefresh", "mnuPixelspacing"}));

    for (const auto& group : groups) {
        SCOPED_TRACE(group.menu);
        EXPECT_EQ(menu(group.menu).title(), QString::fromUtf8(group.caption));
        const QList<QAction*> items = menu(group.menu).actions();
        // Stops the test on a wrong count, because the loop below uses the same index for the
        // actions and the table.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(group.items.size()));
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            EXPECT_EQ(items[i]->objectName(), group.items[i].name);
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(group.items[i].caption));
            EXPECT_TRUE(items[i]->isCheckable());
            EXPECT_EQ(items[i]->isChecked(), group.items[i].checked) << group.items[i].name;
        }
    }
}

TEST_F(MenuTest, AmpersandsShowSingleAndNoOptionHasAShortcut) {
    EXPECT_EQ(menu("mnuColorsPic").title().replace("&&", "&"), "Pixel & Line Color");
    const QList<QAction*> options = menu("mnuoptions").findChildren<QAction*>();
    // The choices are 2 + 3 + 6 + 2 + 10 = 23. The seven others are the actions that stand for
    // Options itself and for the six menus beneath it; the search goes through all levels.
    EXPECT_EQ(options.size(), 23 + 7); // the choices and the menus' own actions
    for (const QAction* action : options)
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
}

TEST_F(MenuTest, StartChecksAgreeWithTheSession) {
    for (const auto& group : groups)
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            if (group.items[i].checked) {
                // For example, "Never" is the first Refresh item and checked at the start, so the
                // session must hold code 3.
                EXPECT_EQ(group.stored(session), group.codes[i]) << group.items[i].name;
            }
        }
    EXPECT_EQ(raster().background(), rgbColour(192, 192, 192));
}

// A change made outside the menu, as the command line makes it, moves the check mark too.
TEST_F(MenuTest, TheCheckMarksFollowChangesMadeThroughTheSession) {
    // Returns the name of the first checked item in menu order, or "none". It would not notice a
    // second check mark; the test that goes through all pairs covers that.
    const auto checkedIn = [this](const char* group) {
        for (const QAction* item : menu(group).actions())
            if (item->isChecked()) return item->objectName().toStdString();
        return std::string("none");
    };
    // None of these values is the one checked at the start, so each mark has to move to match.
    session.setMark(Mark::line);
    session.setRefresh(Refresh::onWrap);
    session.setSpacing(4);
    session.setColours(Colours::whiteAndYellow);
    session.setBackground(8);
    session.setSpeed(2000);
    session.setZoom(2);
    EXPECT_EQ(checkedIn("mnuDrawObject"), "mnuLines");
    EXPECT_EQ(checkedIn("mnuRefresh"), "mnuRefreshi1");
    EXPECT_EQ(checkedIn("mnuPixelspacing"), "mnuPixelspacing4");
    EXPECT_EQ(checkedIn("mnuColorsPic"), "mnuColorPic2");
    EXPECT_EQ(checkedIn("mnuBGColorSetting"), "mnuBGColorSetting8");
    EXPECT_EQ(checkedIn("mnuSpeed"), "mnuSpeedMedium");
    EXPECT_EQ(checkedIn("mnuZoom"), "mnuZoom2");
    // Values of no item change neither the session nor a check mark.
    session.setSpeed(1234);
    // The menu offers backgrounds 1 to 10 and spacings 1 to 6, so 11 and 9 have no item that could
    // carry the mark.
    session.setBackground(11);
    session.setSpacing(9);
    session.setZoom(7);
    EXPECT_EQ(checkedIn("mnuSpeed"), "mnuSpeedMedium");
    EXPECT_EQ(checkedIn("mnuBGColorSetting"), "mnuBGColorSetting8");
    EXPECT_EQ(checkedIn("mnuPixelspacing"), "mnuPixelspacing4");
    EXPECT_EQ(checkedIn("mnuZoom"), "mnuZoom2");
    // The speed is also read back from the session, to show that the refused 1234 did not replace
    // 2000 behind an unchanged mark.
    EXPECT_EQ(session.speed(), 2000);
}

TEST_F(MenuTest, EveryGroupKeepsExactlyOneCheckWhicheverWasCheckedBefore) {
    for (const auto& group : groups) {
        // Goes through all ordered pairs, including an item followed by itself: 10 items make 100
        // pairs for the background, and the five groups make 153.
        for (const auto& before : group.items) {
            for (std::size_t j = 0; j < group.items.size(); ++j) {
                const Item& chosen = group.items[j];
                SCOPED_TRACE(std::string(before.name) + " then " + chosen.name);
                action(before.name).trigger();
                action(chosen.name).trigger();
                EXPECT_EQ(group.stored(session), group.codes[j]);
                // Both references point into group.items, so equal addresses identify the chosen
                // item; it must be checked and the others must not.
                for (const auto& other : group.items)
                    EXPECT_EQ(action(other.name).isChecked(), &other == &chosen) << other.name;
            }
        }
    }
}

TEST_F(MenuTest, ChoosingTheCheckedItemStoresItAgain) {
    ASSERT_TRUE(action("mnuPixelspacing1").isChecked());
    // Triggering an item that is already checked must not uncheck it, as a plain checkable action
    // would.
    action("mnuPixelspacing1").trigger();
    EXPECT_EQ(state.spacing, 1);
    EXPECT_TRUE(action("mnuPixelspacing1").isChecked());

    // A red dot on the grey surface shows whether the choice is really carried out again: choosing
    // the same background must wipe it.
    raster().dot(10, 10, rgbColour(255, 0, 0));
    action("mnuBGColorSetting1").trigger();
    EXPECT_EQ(session.background(), 1);
    EXPECT_EQ(countMarked(raster()), 0);
    EXPECT_TRUE(action("mnuBGColorSetting1").isChecked());
}

TEST_F(MenuTest, EachBackgroundPaintsItsExactColour) {
    for (const auto& c : backgroundCases) {
        SCOPED_TRACE(c.name);
        // This near-black colour equals none of the ten backgrounds, so the dot would be counted
        // if the new background left it standing.
        raster().dot(100, 100, rgbColour(1, 2, 3));
        action(c.name).trigger();
        EXPECT_EQ(session.background(), c.choice);
        const ColourValue back = raster().background();
        EXPECT_EQ(QColor(redOf(back), greenOf(back), blueOf(back)), c.colour);
        EXPECT_EQ(countMarked(raster()), 0);
        EXPECT_TRUE(allShown(c.colour));
    }
}

TEST_F(MenuTest, BlackEmptiesTheStoppedSurfaceAtOnce) {
    press();
    runPasses(200);
    press();
    QTest::qWait(20);
    // Makes sure there is something to wipe; on an empty surface the check for plain black would
    // prove less.
    EXPECT_GT(countMarked(raster()), 0);
    action("mnuBGColorSetting2").trigger();
    EXPECT_FALSE(session.running());
    EXPECT_EQ(raster().background(), rgbColour(0, 0, 0));
    EXPECT_TRUE(allShown(QColor(0, 0, 0)));
}

TEST_F(MenuTest, AllTheTimeLeavesOnlyTheLastStepsMarks) {
    press();
    runAFrame();
    // Without refreshing, marks pile up past 8 pixels. This shows that the limit of 8 used below
    // separates the two modes.
    EXPECT_GT(countMarked(raster()), 8);
    action("mnuRefreshi2").trigger();
    for (int frame = 0; frame < 5; ++frame) {
        runAFrame();
        EXPECT_LE(countMarked(raster()), 8);
    }
    press();
}

TEST_F(MenuTest, LinesChosenWhileRunningMakeEveryMarkALine) {
    press();
    action("mnuRefreshi2").trigger();
    // Runs a frame with dots under constant refreshing first, so that marks piled up earlier are
    // gone before lines are chosen.
    runAFrame();
    action("mnuLines").trigger();
    EXPECT_EQ(state.mark, Mark::line);
    // A single line can be short, so the longest of five frames is used. It must pass the 8 pixels
    // that dots stay within under the same refresh setting.
    int longest = 0;
    for (int frame = 0; frame < 5; ++frame) {
        runAFrame();
        longest = std::max(longest, countMarked(raster()));
    }
    press();
    EXPECT_GT(longest, 8);
}

TEST_F(MenuTest, MenuBarOpensFromTheKeyboard) {
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Alt);
    QMenuBar* bar = window.menuBar();
    // Asserted because the next line reads through the pointer; it is null when the Alt key has
    // not activated the bar.
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->objectName(), "mnuMorvane");
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu("mnuMorvane").isVisible(); }, 1000));
    // Closes the opened menu again before the test ends.
    QTest::keyClick(&menu("mnuMorvane"), Qt::Key_Escape);
}
