#include "morvane_menu.h"

#include "form1.h"
#include "picture_actions.h"
#include "recording_actions.h"
#include "speeds.h"
#include "surface_view.h"
#include "walk_loop.h"
#include "walk_state.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Menu = MorvaneMenu;

const QString recordCaption = QStringLiteral("Record Animation…");
using Handler = void (MorvaneMenu::*)();

// An item of an options group: the code it stores and the handler that stores it.
struct Option {
    const char* name;
    const char* caption;
    int code;
    Handler handler;
};

struct OptionGroup {
    const char* name;
    const char* caption;
    std::span<const Option> options;
    int WalkState::*field;
};

constexpr Option drawObjects[] = {
    {"mnuPixelS", "Pixels", WalkState::drawDots, &Menu::mnuPixels_Click},
    {"mnuLines", "Lines", WalkState::drawLines, &Menu::mnuLines_Click},
};

constexpr Option refreshModes[] = {
    {"mnuRefreshi3", "Never", WalkState::refreshNever, &Menu::mnuRefreshi3_Click},
    {"mnuRefreshi2", "All the time.", WalkState::refreshEveryStep, &Menu::mnuRefreshi2_Click},
    {"mnuRefreshi1", "When Main Pixel Leaves Screen.", WalkState::refreshOnWrap,
     &Menu::mnuRefreshi1_Click},
};

constexpr Option pixelSpacings[] = {
    {"mnuPixelspacing1", "1", 1, &Menu::mnuPixelspacing1_Click},
    {"mnuPixelspacing2", "2", 2, &Menu::mnuPixelspacing2_Click},
    {"mnuPixelspacing3", "3", 3, &Menu::mnuPixelspacing3_Click},
    {"mnuPixelspacing4", "4", 4, &Menu::mnuPixelspacing4_Click},
    {"mnuPixelspacing5", "5", 5, &Menu::mnuPixelspacing5_Click},
    {"mnuPixelspacing6", "6", 6, &Menu::mnuPixelspacing6_Click},
};

constexpr Option colourSets[] = {
    {"mnuColorPic1", "First 16 Qbasic Colors at Random", WalkState::colourWholePalette,
     &Menu::mnuColorPic1_Click},
    {"mnuColorPic2", "Bright White && Bright Yellow", WalkState::colourWhiteYellow,
     &Menu::mnuColorPic2_Click},
};

constexpr OptionGroup drawObjectGroup{"mnuDrawObject", "DrawObject", drawObjects,
                                      &WalkState::drawobject};
constexpr OptionGroup refreshGroup{"mnuRefresh", "Refresh", refreshModes, &WalkState::refreshmode};
constexpr OptionGroup spacingGroup{"mnuPixelspacing", "Pixel Spacing", pixelSpacings,
                                   &WalkState::pixelspacing};
constexpr OptionGroup colourGroup{"mnuColorsPic", "Pixel && Line Color", colourSets,
                                  &WalkState::colorset};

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

// One item of a radio group: its object name, caption, the value it stands for and what
// choosing it does.
struct RadioItem {
    QString name;
    QString caption;
    int value;
    std::function<void()> choose;
};

// An item with its shortcuts: the platform's for a standard key, or the usual one where the
// platform has none.
struct Command {
    const char* name;
    QString caption;
    QKeySequence::StandardKey key;
    const char* usual;
    std::function<void()> run;
};

// The platform's shortcuts for a standard key, and the usual one where the platform has none
// (or, with always, beside the platform's).
QList<QKeySequence> shortcutsFor(QKeySequence::StandardKey key, const char* usual,
                                 bool always = false) {
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(key);
    const QKeySequence own(QString::fromLatin1(usual));
    if ((shortcuts.isEmpty() || always) && !shortcuts.contains(own)) shortcuts << own;
    return shortcuts;
}

QMenu* named(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* addSubmenu(QMenu& parent, const char* name, const char* caption) {
    return named(parent.addMenu(QString::fromUtf8(caption)), name);
}

// The one builder of radio groups: a submenu whose check mark starts on the item of the value
// in effect.
void addRadioGroup(QMenu& parent, const char* name, const char* caption,
                   const std::vector<RadioItem>& items, int checkedValue) {
    QMenu* menu = addSubmenu(parent, name, caption);
    auto* group = new QActionGroup(menu);
    for (const RadioItem& item : items) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(true);
        action->setChecked(item.value == checkedValue);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, item.choose);
    }
}

void addOptionGroup(MorvaneMenu& menu, QMenu& parent, const OptionGroup& group,
                    const WalkState& state) {
    std::vector<RadioItem> items;
    for (const Option& option : group.options)
        items.push_back({QString::fromLatin1(option.name), QString::fromUtf8(option.caption),
                         option.code, [&menu, handler = option.handler] { (menu.*handler)(); }});
    addRadioGroup(parent, group.name, group.caption, items, state.*group.field);
}

// The background checked at first is the one whose colour the surface starts with.
void addBackgrounds(MorvaneMenu& menu, QMenu& parent, ColourValue shown) {
    std::vector<RadioItem> items;
    int checked = 0;
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        const Background& background = backgrounds[i];
        const int choice = static_cast<int>(i) + 1;
        if (colourFromLiteral(background.literal) == shown) checked = choice;
        items.push_back({QStringLiteral("mnuBGColorSetting%1").arg(choice),
                         QString::fromUtf8(background.caption), choice,
                         [&menu, handler = background.handler] { (menu.*handler)(); }});
    }
    std::ranges::sort(items, {}, &RadioItem::caption);
    addRadioGroup(parent, "mnuBGColorSetting", "PictureBox BG Color", items, checked);
}

} // namespace

MorvaneMenu::MorvaneMenu(WalkState& state, SurfaceView& picture, WalkLoop& walk,
                         PictureActions& pictures, RecordingActions& recordings, Form1& window,
                         QMenuBar& bar)
    : QObject(&bar)
    , state(state)
    , picture(picture)
    , walk(walk)
    , pictures(pictures)
    , recordings(recordings)
    , window(window)
    , top(named(bar.addMenu(QStringLiteral("Morvane")), "mnuMorvane")) {
    addOptions();
    addSpeeds();
    addZooms();
    top->addSeparator();
    addCommands();
    connect(&window, &Form1::viewChanged, this, &MorvaneMenu::showView);
    connect(&recordings, &RecordingActions::recordingChanged, this, [this](bool on) {
        item(QStringLiteral("mnuRecord"))
            ->setText(on ? QStringLiteral("Stop Recording") : recordCaption);
    });
}

QAction* MorvaneMenu::item(const QString& name) const {
    return top->findChild<QAction*>(name);
}

QList<QAction*> MorvaneMenu::commandActions() const {
    QList<QAction*> actions;
    for (const char* name :
         {"mnuFullScreen", "mnuSavePicture", "mnuCopyPicture", "mnuRecord", "mnuQuit"})
        actions << item(QString::fromLatin1(name));
    return actions;
}

QStringList MorvaneMenu::backgroundCaptions() {
    QStringList captions;
    for (const Background& background : backgrounds)
        captions << QString::fromUtf8(background.caption);
    return captions;
}

std::vector<ColourValue> MorvaneMenu::backgroundColours() {
    std::vector<ColourValue> colours;
    for (const Background& background : backgrounds)
        colours.push_back(colourFromLiteral(background.literal).value_or(0));
    return colours;
}

void MorvaneMenu::check(const QString& itemName) {
    if (QAction* action = item(itemName)) action->setChecked(true);
}

void MorvaneMenu::showView() {
    for (int factor = 1; factor <= Form1::largestZoom; ++factor) {
        QAction* zoom = item(QStringLiteral("mnuZoom%1").arg(factor));
        zoom->setEnabled(window.zoomFits(factor));
        if (factor == window.zoom()) zoom->setChecked(true);
    }
    item(QStringLiteral("mnuFullScreen"))->setChecked(window.isFullScreenShown());
}

void MorvaneMenu::addOptions() {
    QMenu* options = addSubmenu(*top, "mnuoptions", "Options");
    addOptionGroup(*this, *options, drawObjectGroup, state);
    QMenu* settings = addSubmenu(*options, "mnuDrawSettings", "DrawSettings");
    addOptionGroup(*this, *settings, refreshGroup, state);
    addOptionGroup(*this, *settings, spacingGroup, state);
    addOptionGroup(*this, *options, colourGroup, state);
    addBackgrounds(*this, *options, picture.raster().BackColor());
}

void MorvaneMenu::addSpeeds() {
    std::vector<RadioItem> items;
    for (const Speed& speed : speeds) {
        const QString caption = QString::fromLatin1(speed.caption);
        const int rate = speed.passesPerSecond;
        items.push_back({QStringLiteral("mnuSpeed") + caption, caption, rate, [this, rate] {
                             walk.setSpeed(rate);
                             window.preferences().setSpeed(rate);
                         }});
    }
    addRadioGroup(*top, "mnuSpeed", "Speed", items, walk.speed());
}

// The zooms, with keys that step through them on the window: Ctrl++ (and Ctrl+=) up, Ctrl+-
// down, Ctrl+0 back to 1x; then Full Screen.
void MorvaneMenu::addZooms() {
    std::vector<RadioItem> items;
    for (int factor = 1; factor <= Form1::largestZoom; ++factor)
        items.push_back({QStringLiteral("mnuZoom%1").arg(factor),
                         QStringLiteral("%1\u00d7").arg(factor), factor, [this, factor] {
                             window.setZoom(factor);
                             window.preferences().setZoom(factor);
                         }});
    addRadioGroup(*top, "mnuZoom", "Zoom", items, window.zoom());
    const auto step = [this](int by) {
        for (int factor = window.zoom() + by; factor >= 1 && factor <= Form1::largestZoom;
             factor += by) {
            QAction* zoom = item(QStringLiteral("mnuZoom%1").arg(factor));
            if (zoom->isEnabled()) return zoom->trigger();
        }
    };
    struct ZoomKey {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    const ZoomKey keys[] = {
        {"zoomIn", shortcutsFor(QKeySequence::ZoomIn, "Ctrl+=", true), [step] { step(1); }},
        {"zoomOut", shortcutsFor(QKeySequence::ZoomOut, "Ctrl+-"), [step] { step(-1); }},
        {"zoomReset",
         {QKeySequence(QStringLiteral("Ctrl+0"))},
         [this] { item(QStringLiteral("mnuZoom1"))->trigger(); }},
    };
    for (const ZoomKey& key : keys) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(key.name));
        action->setShortcuts(key.keys);
        window.addAction(action);
        connect(action, &QAction::triggered, this, key.run);
    }

    QAction* fullScreen = top->addAction(QStringLiteral("Full Screen"));
    fullScreen->setObjectName(QStringLiteral("mnuFullScreen"));
    fullScreen->setCheckable(true);
    fullScreen->setShortcuts(shortcutsFor(QKeySequence::FullScreen, "F11", true));
    connect(fullScreen, &QAction::triggered, this, [this](bool on) { window.setFullScreen(on); });
}

// The picture and quitting, with the platform's usual shortcuts; a separator stands for nullptr.
void MorvaneMenu::addCommands() {
    const Command commands[] = {
        {"mnuSavePicture", QStringLiteral("Save Picture…"), QKeySequence::Save, "Ctrl+S",
         [this] { pictures.save(); }},
        {"mnuCopyPicture", QStringLiteral("Copy Picture"), QKeySequence::Copy, "Ctrl+C",
         [this] { pictures.copy(); }},
        {"mnuRecord", recordCaption, QKeySequence::UnknownKey, "Ctrl+R",
         [this] { recordings.toggle(); }},
        {nullptr, {}, QKeySequence::UnknownKey, nullptr, {}},
        {"mnuQuit", QStringLiteral("Quit"), QKeySequence::Quit, "Ctrl+Q",
         [this] { window.quit(); }},
    };
    for (const Command& command : commands) {
        if (!command.name) {
            top->addSeparator();
            continue;
        }
        QAction* action = top->addAction(command.caption);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcuts(shortcutsFor(command.key, command.usual));
        connect(action, &QAction::triggered, this, command.run);
    }
}

void MorvaneMenu::bgcolor(int& arg1) {
    if (arg1 < 1 || arg1 > static_cast<int>(backgrounds.size())) return;
    const auto colour = colourFromLiteral(backgrounds[static_cast<std::size_t>(arg1 - 1)].literal);
    if (!colour) return;
    picture.raster().setBackColor(*colour);
    walk.showFrameNow();
}

void MorvaneMenu::chooseBackground(int choice) {
    state.bgchoice = choice;
    bgcolor(state.bgchoice);
}

void MorvaneMenu::mnuPixels_Click() {
    state.drawobject = WalkState::drawDots;
}
void MorvaneMenu::mnuLines_Click() {
    state.drawobject = WalkState::drawLines;
}
void MorvaneMenu::mnuRefreshi1_Click() {
    state.refreshmode = WalkState::refreshOnWrap;
}
void MorvaneMenu::mnuRefreshi2_Click() {
    state.refreshmode = WalkState::refreshEveryStep;
}
void MorvaneMenu::mnuRefreshi3_Click() {
    state.refreshmode = WalkState::refreshNever;
}
void MorvaneMenu::mnuPixelspacing1_Click() {
    state.pixelspacing = 1;
}
void MorvaneMenu::mnuPixelspacing2_Click() {
    state.pixelspacing = 2;
}
void MorvaneMenu::mnuPixelspacing3_Click() {
    state.pixelspacing = 3;
}
void MorvaneMenu::mnuPixelspacing4_Click() {
    state.pixelspacing = 4;
}
void MorvaneMenu::mnuPixelspacing5_Click() {
    state.pixelspacing = 5;
}
void MorvaneMenu::mnuPixelspacing6_Click() {
    state.pixelspacing = 6;
}
void MorvaneMenu::mnuColorPic1_Click() {
    state.colorset = WalkState::colourWholePalette;
}
void MorvaneMenu::mnuColorPic2_Click() {
    state.colorset = WalkState::colourWhiteYellow;
}
void MorvaneMenu::mnuBGColorSetting1_Click() {
    chooseBackground(1);
}
void MorvaneMenu::mnuBGColorSetting2_Click() {
    chooseBackground(2);
}
void MorvaneMenu::mnuBGColorSetting3_Click() {
    chooseBackground(3);
}
void MorvaneMenu::mnuBGColorSetting4_Click() {
    chooseBackground(4);
}
void MorvaneMenu::mnuBGColorSetting5_Click() {
    chooseBackground(5);
}
void MorvaneMenu::mnuBGColorSetting6_Click() {
    chooseBackground(6);
}
void MorvaneMenu::mnuBGColorSetting7_Click() {
    chooseBackground(7);
}
void MorvaneMenu::mnuBGColorSetting8_Click() {
    chooseBackground(8);
}
void MorvaneMenu::mnuBGColorSetting9_Click() {
    chooseBackground(9);
}
void MorvaneMenu::mnuBGColorSetting10_Click() {
    chooseBackground(10);
}
