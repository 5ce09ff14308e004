/*
 * Builds the options menu from fixed tables and writes each choice into the walk's state. Every
 * radio item is tied to a handler of OptionsMenu, and the handler stores a number in WalkState; a
 * background choice also recolours the surface at once through bgcolor. The check marks are set
 * while the menu is built, from the tables and from the surface's own colour, and after that this
 * code leaves them to the exclusive action groups.
 */
#include "options_menu.h"

#include "surface_view.h"
#include "walk_state.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace {

using Menu = OptionsMenu;
using Handler = void (OptionsMenu::*)();

// Each table checks exactly one choice at the start. The mark comes from the table and not from
// the state, so the state has to begin with the number that choice's handler stores.
struct Choice {
    const char* name;
    const char* caption;
    Handler handler;
    bool checkedAtStart;
};

struct Group {
    const char* name;
    const char* caption;
    std::span<const Choice> choices;
};

constexpr Choice drawObjects[] = {
    {"mnuPixelS", "Pixels", &Menu::mnuPixels_Click, true},
    {"mnuLines", "Lines", &Menu::mnuLines_Click, false},
};

// Listed against the order of their numbers: the digit in the name, not the row, is the mode
// stored, so Never stores 3.
constexpr Choice refreshModes[] = {
    {"mnuRefreshi3", "Never", &Menu::mnuRefreshi3_Click, true},
    {"mnuRefreshi2", "All the time.", &Menu::mnuRefreshi2_Click, false},
    {"mnuRefreshi1", "When Main Pixel Leaves Screen.", &Menu::mnuRefreshi1_Click, false},
};

constexpr Choice pixelSpacings[] = {
    {"mnuPixelspacing1", "1", &Menu::mnuPixelspacing1_Click, true},
    {"mnuPixelspacing2", "2", &Menu::mnuPixelspacing2_Click, false},
    {"mnuPixelspacing3", "3", &Menu::mnuPixelspacing3_Click, false},
    {"mnuPixelspacing4", "4", &Menu::mnuPixelspacing4_Click, false},
    {"mnuPixelspacing5", "5", &Menu::mnuPixelspacing5_Click, false},
    {"mnuPixelspacing6", "6", &Menu::mnuPixelspacing6_Click, false},
};

// The doubled && shows as a single & in the menu, where one alone would mark a shortcut letter.
constexpr Choice colourSets[] = {
    {"mnuColorPic1", "First 16 Qbasic Colors at Random", &Menu::mnuColorPic1_Click, true},
    {"mnuColorPic2", "Bright White && Bright Yellow", &Menu::mnuColorPic2_Click, false},
};

// The literal holds its colour bytes as blue, green, red from high to low: Red is &H000000FF and
// Blue &H00FF0000.
struct Background {
    const char* caption;
    const char* literal;
    Handler handler;
};

// Background n is entry n - 1; the menu lists them by caption.
constexpr std::array<Background, 10> backgrounds{{
    {"Grey", "&H00C0C0C0", &Menu::mnuBGColorSetting1_Click},
    {"Black", "&H00000000", &Menu::mnuBGColorSetting2_Click},
    {"Red", "&H000000FF", &Menu::mnuBGColorSetting3_Click},
    {"Blue", "&H00FF0000", &Menu::mnuBGColorSetting4_Click},
    {"Green", "&H00008000", &Menu::mnuBGColorSetting5_Click},
    {"Yellow", "&H0000FFFF", &Menu::mnuBGColorSetting6_Click},
    {"Aqua", "&H00FFFF00", &Menu::mnuBGColorSetting7_Click},
    {"Purple", "&H00C000C0", &Menu::mnuBGColorSetting8_Click},
    {"Orange", "&H000080FF", &Menu::mnuBGColorSetting9_Click},
    {"Brown", "&H00004080", &Menu::mnuBGColorSetting10_Click},
}};

QMenu* named(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* addSubmenu(QMenu& parent, const char* name, const char* caption) {
    return named(parent.addMenu(QString::fromUtf8(caption)), name);
}

QAction* addRadioItem(QMenu& menu, QActionGroup& group, const char* name, const char* caption) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    group.addAction(action);
    return action;
}

void addGroup(OptionsMenu& options, QMenu& parent, const Group& group) {
    QMenu* menu = addSubmenu(parent, group.name, group.caption);
    auto* radio = new QActionGroup(menu);
    for (const Choice& choice : group.choices) {
        QAction* item = addRadioItem(*menu, *radio, choice.name, choice.caption);
        // Setting the mark does not emit triggered, so building the menu runs no handler and
        // leaves the state as it was.
        item->setChecked(choice.checkedAtStart);
        QObject::connect(item, &QAction::triggered, &options, choice.handler);
    }
}

// The background checked at first is the one whose colour the surface starts with.
void addBackgrounds(OptionsMenu& options, QMenu& parent, ColourValue designed) {
    QMenu* menu = addSubmenu(parent, "mnuBGColorSetting", "PictureBox BG Color");
    auto* radio = new QActionGroup(menu);
    // Sorts positions instead of the table, since an entry's position gives its number. Aqua comes
    // first in the menu but is entry 6, so it keeps the name mnuBGColorSetting7 and its handler
    // chooses 7.
    std::array<int, backgrounds.size()> byCaption{};
    for (std::size_t i = 0; i < byCaption.size(); ++i)
        byCaption[i] = static_cast<int>(i);
    std::ranges::sort(byCaption, [](int a, int b) {
        // string_view compares the letters; the bare const char* values would compare as
        // addresses.
        return std::string_view(backgrounds[a].caption) < std::string_view(backgrounds[b].caption);
    });
    for (const int index : byCaption) {
        const Background& background = backgrounds[static_cast<std::size_t>(index)];
        const QByteArray name = "mnuBGColorSetting" + QByteArray::number(index + 1);
        QAction* item = addRadioItem(*menu, *radio, name.constData(), background.caption);
        // If no entry has the surface's colour, the group starts with nothing checked.
        item->setChecked(colourFromLiteral(background.literal) == designed);
        QObject::connect(item, &QAction::triggered, &options, background.handler);
    }
}

} // namespace

OptionsMenu::OptionsMenu(WalkState& state, SurfaceView& picture, QMenuBar& bar)
    : QObject(&bar)
    , state(state)
    , picture(picture)
    , top(named(bar.addMenu(QStringLiteral("Morvane")), "mnuMorvane")) {
    QMenu* options = addSubmenu(*top, "mnuoptions", "Options");
    addGroup(*this, *options, {"mnuDrawObject", "DrawObject", drawObjects});
    QMenu* settings = addSubmenu(*options, "mnuDrawSettings", "DrawSettings");
    addGroup(*this, *settings, {"mnuRefresh", "Refresh", refreshModes});
    addGroup(*this, *settings, {"mnuPixelspacing", "Pixel Spacing", pixelSpacings});
    addGroup(*this, *options, {"mnuColorsPic", "Pixel && Line Color", colourSets});
    addBackgrounds(*this, *options, picture.raster().BackColor());
}

// Takes a choice counted from 1: 3 gives entry 2, Red. Anything outside 1 to 10, or a literal that
// gives no colour, leaves the surface as it is. The argument is taken by reference but only read.
void OptionsMenu::bgcolor(int& arg1) {
    if (arg1 < 1 || arg1 > static_cast<int>(backgrounds.size())) return;
    const auto colour = colourFromLiteral(backgrounds[static_cast<std::size_t>(arg1 - 1)].literal);
    if (!colour) return;
    picture.raster().setBackColor(*colour);
    picture.refresh();
}

// Stores the choice before applying it, so the state holds it even if bgcolor returns early.
void OptionsMenu::chooseBackground(int choice) {
    state.bgchoice = choice;
    bgcolor(state.bgchoice);
}

// This and the handlers down to the colour sets only store their number; nothing is drawn here.
void OptionsMenu::mnuPixels_Click() {
    state.drawobject = 1;
}
void OptionsMenu::mnuLines_Click() {
    state.drawobject = 2;
}
void OptionsMenu::mnuRefreshi1_Click() {
    state.refreshmode = 1;
}
void OptionsMenu::mnuRefreshi2_Click() {
    state.refreshmode = 2;
}
void OptionsMenu::mnuRefreshi3_Click() {
    state.refreshmode = 3;
}
void OptionsMenu::mnuPixelspacing1_Click() {
    state.pixelspacing = 1;
}
void OptionsMenu::mnuPixelspacing2_Click() {
    state.pixelspacing = 2;
}
void OptionsMenu::mnuPixelspacing3_Click() {
    state.pixelspacing = 3;
}
void OptionsMenu::mnuPixelspacing4_Click() {
    state.pixelspacing = 4;
}
void OptionsMenu::mnuPixelspacing5_Click() {
    state.pixelspacing = 5;
}
void OptionsMenu::mnuPixelspacing6_Click() {
    state.pixelspacing = 6;
}
void OptionsMenu::mnuColorPic1_Click() {
    state.colorset = 1;
}
void OptionsMenu::mnuColorPic2_Click() {
    state.colorset = 2;
}
// The number given in each of these handlers must be that of the backgrounds row that names it, or
// the item would set another colour than its caption says.
void OptionsMenu::mnuBGColorSetting1_Click() {
    chooseBackground(1);
}
void OptionsMenu::mnuBGColorSetting2_Click() {
    chooseBackground(2);
}
void OptionsMenu::mnuBGColorSetting3_Click() {
    chooseBackground(3);
}
void OptionsMenu::mnuBGColorSetting4_Click() {
    chooseBackground(4);
}
void OptionsMenu::mnuBGColorSetting5_Click() {
    chooseBackground(5);
}
void OptionsMenu::mnuBGColorSetting6_Click() {
    chooseBackground(6);
}
void OptionsMenu::mnuBGColorSetting7_Click() {
    chooseBackground(7);
}
void OptionsMenu::mnuBGColorSetting8_Click() {
    chooseBackground(8);
}
void OptionsMenu::mnuBGColorSetting9_Click() {
    chooseBackground(9);
}
// The last row: 10 becomes entry 9, Brown.
void OptionsMenu::mnuBGColorSetting10_Click() {
    chooseBackground(10);
}
