/*
 * Looks at the main window as a screen reader or a keyboard user meets it: names, roles,
 * descriptions and check states through Qt's accessibility interfaces, and focus and toggling
 * through key events. The fixture supplies the window, the session and the walk state, so a test
 * can act on one and compare the result in another.
 */
#include "window_fixture.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

// Qt keeps ownership of the interface, so callers must not delete it. A null result is recorded as
// a failure but still returned.
QAccessibleInterface* accessible(QObject& object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&object);
    EXPECT_NE(face, nullptr) << object.objectName().toStdString();
    return face;
}

} // namespace

TEST_F(WindowTest, ControlsHaveNamesAndRoles) {
    struct Case {
        const char* name;
        QAccessible::Role role;
        QString accessibleName;
        QString descriptionPart;
    };
    const Case cases[] = {
        {"Command1", QAccessible::Button, "Toggle On/Off", "walk"},
        {"Label1", QAccessible::StaticText, "Label1", "x position"},
        {"Label2", QAccessible::StaticText, "Label2", "y position"},
        {"Label3", QAccessible::StaticText, "Xpos", ""},
        {"Label4", QAccessible::StaticText, "Ypos", ""},
        {"Label5", QAccessible::StaticText, "Off", "running"},
        {"Picture1", QAccessible::Graphic, "Drawing surface", "drawing surface"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* face = accessible(find<QWidget>(c.name));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), c.role) << c.name;
        EXPECT_EQ(face->text(QAccessible::Name), c.accessibleName) << c.name;
        EXPECT_TRUE(face->text(QAccessible::Description).contains(c.descriptionPart)) << c.name;
    }
}

TEST_F(WindowTest, PositionLabelsSpeakTheirCurrentValue) {
    press();
    runPasses(100);
    press();
    // Waiting runs the event loop, which gives label updates still pending a chance to arrive
    // before the names are read.
    QTest::qWait(20);
    QAccessibleInterface* face = accessible(find<QWidget>("Label1"));
    // Once a walk has run, the label's accessible name is the number it shows, no longer the
    // initial "Label1".
    EXPECT_EQ(face->text(QAccessible::Name), QString::number(state.x));
    EXPECT_EQ(accessible(find<QWidget>("Label5"))->text(QAccessible::Name), "Off");
}

TEST_F(WindowTest, MenuItemsExposeTheirCheckState) {
    QAccessibleInterface* group = accessible(find<QMenu>("mnuPixelspacing"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 6);
    // The items stand in order of spacing, so spacing 4 is child 3, and it must be the single one
    // checked.
    action("mnuPixelspacing4").trigger();
    for (int i = 0; i < group->childCount(); ++i) {
        QAccessibleInterface* item = group->child(i);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, i == 3) << item->text(QAccessible::Name).toStdString();
        EXPECT_EQ(item->text(QAccessible::Name), QString::number(i + 1));
    }
}

TEST_F(WindowTest, TabReachesTheButtonAndSpaceOrEnterToggles) {
    // Key focus belongs to the active window, so the window is activated before Tab is sent.
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Tab);
    auto& button = find<QPushButton>("Command1");
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), &button);

    // Each key click is a press and a release and toggles once, so the four clicks go on, off, on,
    // off. Return and the keypad's Enter are separate key codes in Qt and are tested separately.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(session.running());
    EXPECT_EQ(text("Label5"), "On");
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_FALSE(session.running());
    QTest::keyClick(&button, Qt::Key_Enter);
    EXPECT_TRUE(session.running());
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_FALSE(session.running());
    EXPECT_EQ(text("Label5"), "Off");
}

TEST_F(WindowTest, WindowCarriesTheIcon) {
    EXPECT_TRUE(QFile::exists(":/icons/morvane.svg"));
    EXPECT_FALSE(window.windowIcon().isNull());
    // An icon made from a file name is not null even if the file cannot be drawn, so a pixmap is
    // requested as well.
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}
