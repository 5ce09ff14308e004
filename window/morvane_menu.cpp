#include "window/morvane_menu.h"

#include "design/backgrounds.h"
#include "design/options.h"
#include "engine/walk_state.h"
#include "loop/speeds.h"
#include "surface/raster.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace {

using Menu = MorvaneMenu;
using Handler = void (MorvaneMenu::*)();

// The handlers of each group's items, in the order of the design's table.
constexpr Handler drawObjectHandlers[] = {&Menu::mnuPixels_Click, &Menu::mnuLines_Click};
constexpr Handler refreshHandlers[] = {&Menu::mnuRefreshi3_Click, &Menu::mnuRefreshi2_Click,
                                       &Menu::mnuRefreshi1_Click};
constexpr Handler spacingHandlers[] = {
    &Menu::mnuPixelspacing1_Click, &Menu::mnuPixelspacing2_Click, &Menu::mnuPixelspacing3_Click,
    &Menu::mnuPixelspacing4_Click, &Menu::mnuPixelspacing5_Click, &Menu::mnuPixelspacing6_Click};
constexpr Handler colourHandlers[] = {&Menu::mnuColorPic1_Click, &Menu::mnuColorPic2_Click};
constexpr Handler backgroundHandlers[] = {
    &Menu::mnuBGColorSetting1_Click, &Menu::mnuBGColorSetting2_Click,
    &Menu::mnuBGColorSetting3_Click, &Menu::mnuBGColorSetting4_Click,
    &Menu::mnuBGColorSetting5_Click, &Menu::mnuBGColorSetting6_Click,
    &Menu::mnuBGColorSetting7_Click, &Menu::mnuBGColorSetting8_Click,
    &Menu::mnuBGColorSetting9_Click, &Menu::mnuBGColorSetting10_Click};
static_assert(std::size(drawObjectHandlers) == std::size(drawObjects));
static_assert(std::size(refreshHandlers) == std::size(refreshModes));
static_assert(std::size(spacingHandlers) == std::size(pixelSpacings));
static_assert(std::size(colourHandlers) == std::size(colourSets));
static_assert(std::size(backgroundHandlers) == backgrounds.size());

// A caption of the menu's, through the translations.
QString shown(const char* caption) {
    return MorvaneMenu::tr(caption);
}

// One item of a radio group: the table entry it stands for, its object name, caption, whether
// it starts checked and what choosing it does.
struct RadioItem {
    const void* entry;
    QString name;
    QString caption;
    bool checked;
    std::function<void()> choose;
};

// An item with its shortcuts: the platform's for a standard key, or the usual one where the
// platform has none.
struct Command {
    const char* name;
    const char* caption;
    QKeySequence::StandardKey key;
    const char* usual;
    void (MorvaneMenu::*chosen)();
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

QMenu* withName(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* addSubmenu(QMenu& parent, const char* name, const char* caption) {
    return withName(parent.addMenu(shown(caption)), name);
}

// The one builder of radio groups: a submenu of checkable items, one of them checked. Keeps
// each item under its table entry in byEntry, where it has one; returns the items in order.
std::vector<QAction*> addRadioGroup(QMenu& parent, const char* name, const char* caption,
                                    const std::vector<RadioItem>& items,
                                    std::map<const void*, QAction*>& byEntry) {
    QMenu* menu = addSubmenu(parent, name, caption);
    auto* group = new QActionGroup(menu);
    std::vector<QAction*> actions;
    for (const RadioItem& item : items) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(true);
        action->setChecked(item.checked);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, item.choose);
        if (item.entry) byEntry[item.entry] = action;
        actions.push_back(action);
    }
    return actions;
}

} // namespace

MorvaneMenu::MorvaneMenu(WalkState& state, Raster& surface, QMenuBar& bar)
    : QObject(&bar)
    , state(state)
    , surface(surface)
    , top(withName(bar.addMenu(shown("Morvane")), "mnuMorvane")) {
    addOptions(state, surface);
    addSpeeds();
    addZooms();
    top->addSeparator();
    addCommands();
}

QList<QAction*> MorvaneMenu::commandActions() const {
    return QList<QAction*>{fullScreenItem} + commands;
}

void MorvaneMenu::choose(const OptionChoice& choice) {
    items.at(&choice)->trigger();
}

void MorvaneMenu::chooseBackgroundItem(int choice) {
    items.at(&backgrounds.at(static_cast<std::size_t>(choice - 1)))->trigger();
}

void MorvaneMenu::showSpeed(int passesPerSecond) {
    const auto speed = std::ranges::find(speeds, passesPerSecond, &Speed::passesPerSecond);
    if (speed != speeds.end()) items.at(&*speed)->setChecked(true);
}

void MorvaneMenu::showView(int zoom, const std::array<bool, largestZoom>& zoomFits,
                           bool fullScreen) {
    for (int factor = smallestZoom; factor <= largestZoom; ++factor) {
        QAction* item = zoomItems[static_cast<std::size_t>(factor - 1)];
        item->setEnabled(zoomFits[static_cast<std::size_t>(factor - 1)]);
        if (factor == zoom) item->setChecked(true);
    }
    fullScreenItem->setChecked(fullScreen);
}

void MorvaneMenu::showRecording(bool on) {
    recordItem->setText(on ? tr("Stop Recording") : tr("Record Animation…"));
}

void MorvaneMenu::addOptions(const WalkState& shownState, const Raster& shownSurface) {
    const auto addGroup = [this, &shownState](QMenu& parent, const OptionGroup& group,
                                              std::span<const Handler> handlers) {
        std::vector<RadioItem> radio;
        for (std::size_t i = 0; i < group.choices.size(); ++i) {
            const OptionChoice& choice = group.choices[i];
            radio.push_back({&choice, QString::fromLatin1(choice.objectName), shown(choice.caption),
                             choice.code == shownState.*group.field,
                             [this, handler = handlers[i]] { (this->*handler)(); }});
        }
        addRadioGroup(parent, group.objectName, group.caption, radio, items);
    };
    QMenu* options = addSubmenu(*top, "mnuoptions", "Options");
    addGroup(*options, drawObjectGroup, drawObjectHandlers);
    QMenu* settings = addSubmenu(*options, "mnuDrawSettings", "DrawSettings");
    addGroup(*settings, refreshGroup, refreshHandlers);
    addGroup(*settings, spacingGroup, spacingHandlers);
    addGroup(*options, colourGroup, colourHandlers);

    // The background checked at first is the one whose colour the surface starts with.
    std::vector<RadioItem> radio;
    for (int choice = 1; choice <= static_cast<int>(backgrounds.size()); ++choice) {
        const Background& background = backgrounds[static_cast<std::size_t>(choice - 1)];
        radio.push_back({&background, QStringLiteral("mnuBGColorSetting%1").arg(choice),
                         shown(background.caption),
                         backgroundColour(choice) == shownSurface.BackColor(),
                         [this, handler = backgroundHandlers[choice - 1]] { (this->*handler)(); }});
    }
    std::ranges::sort(radio, {}, &RadioItem::caption);
    addRadioGroup(*options, "mnuBGColorSetting", "PictureBox BG Color", radio, items);
}

void MorvaneMenu::addSpeeds() {
    std::vector<RadioItem> radio;
    for (const Speed& speed : speeds)
        radio.push_back({&speed, QString::fromLatin1(speed.objectName), shown(speed.caption),
                         speed.passesPerSecond == fullSpeed,
                         [this, rate = speed.passesPerSecond] { emit speedChosen(rate); }});
    addRadioGroup(*top, "mnuSpeed", "Speed", radio, items);
}

// The zooms, with keys that step through them on the window: Ctrl++ (and Ctrl+=) up, Ctrl+-
// down, Ctrl+0 back to 1x; then Full Screen.
void MorvaneMenu::addZooms() {
    std::vector<RadioItem> radio;
    for (int factor = smallestZoom; factor <= largestZoom; ++factor)
        radio.push_back({nullptr, QStringLiteral("mnuZoom%1").arg(factor),
                         QStringLiteral("%1\u00d7").arg(factor), factor == smallestZoom,
                         [this, factor] { emit zoomChosen(factor); }});
    std::ranges::copy(addRadioGroup(*top, "mnuZoom", "Zoom", radio, items), zoomItems.begin());
    struct ZoomKey {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    const ZoomKey keys[] = {
        {"zoomIn", shortcutsFor(QKeySequence::ZoomIn, "Ctrl+=", true), [this] { stepZoom(1); }},
        {"zoomOut", shortcutsFor(QKeySequence::ZoomOut, "Ctrl+-"), [this] { stepZoom(-1); }},
        {"zoomReset",
         {QKeySequence(QStringLiteral("Ctrl+0"))},
         [this] { zoomItems.front()->trigger(); }},
    };
    for (const ZoomKey& key : keys) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(key.name));
        action->setShortcuts(key.keys);
        connect(action, &QAction::triggered, this, key.run);
        zoomKeyActions << action;
    }

    fullScreenItem = top->addAction(tr("Full Screen"));
    fullScreenItem->setObjectName(QStringLiteral("mnuFullScreen"));
    fullScreenItem->setCheckable(true);
    fullScreenItem->setShortcuts(shortcutsFor(QKeySequence::FullScreen, "F11", true));
    connect(fullScreenItem, &QAction::triggered, this, &MorvaneMenu::fullScreenChosen);
}

void MorvaneMenu::stepZoom(int by) {
    const auto checked = std::ranges::find_if(zoomItems, &QAction::isChecked);
    const int zoom = static_cast<int>(checked - zoomItems.begin()) + smallestZoom;
    for (int factor = zoom + by; factor >= smallestZoom && factor <= largestZoom; factor += by) {
        QAction* item = zoomItems[static_cast<std::size_t>(factor - 1)];
        if (item->isEnabled()) return item->trigger();
    }
}

// The picture and quitting, with the platform's usual shortcuts; a separator stands for nullptr.
void MorvaneMenu::addCommands() {
    const Command table[] = {
        {"mnuSavePicture", "Save Picture…", QKeySequence::Save, "Ctrl+S",
         &MorvaneMenu::savePictureChosen},
        {"mnuCopyPicture", "Copy Picture", QKeySequence::Copy, "Ctrl+C",
         &MorvaneMenu::copyPictureChosen},
        {"mnuRecord", "Record Animation…", QKeySequence::UnknownKey, "Ctrl+R",
         &MorvaneMenu::recordChosen},
        {nullptr, nullptr, QKeySequence::UnknownKey, nullptr, nullptr},
        {"mnuQuit", "Quit", QKeySequence::Quit, "Ctrl+Q", &MorvaneMenu::quitChosen},
    };
    for (const Command& command : table) {
        if (!command.name) {
            top->addSeparator();
            continue;
        }
        QAction* action = top->addAction(shown(command.caption));
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcuts(shortcutsFor(command.key, command.usual));
        connect(action, &QAction::triggered, this, command.chosen);
        commands << action;
        if (command.chosen == &MorvaneMenu::recordChosen) recordItem = action;
    }
}

void MorvaneMenu::bgcolor(int& arg1) {
    if (arg1 < 1 || arg1 > static_cast<int>(backgrounds.size())) return;
    const auto colour = colourFromLiteral(backgrounds[static_cast<std::size_t>(arg1 - 1)].literal);
    if (!colour) return;
    surface.setBackColor(*colour);
    emit surfaceChanged();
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
