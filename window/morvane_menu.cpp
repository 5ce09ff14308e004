/*
 * Builds the program's menu from the design tables and keeps its check marks in step with the
 * session. Choosing a radio item runs a closure that asks the session for the change; the
 * session's signals, connected in followSession, then move the mark, so a change made elsewhere
 * shows here too. Option, background and speed items are found by the address of their table
 * entry, zoom items by their place in an array. Marks are moved with setChecked, which does not
 * emit triggered, so an update from the session is not sent back to it as a new request.
 */
#include "window/morvane_menu.h"

#include "design/backgrounds.h"
#include "design/menus.h"
#include "design/options.h"
#include "design/speeds.h"
#include "session/walk_session.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A caption of the menu's, through the translations.
QString translated(const char* caption) {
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
    // A null name marks a separator row, whose other fields go unread.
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
    // The contains test keeps a sequence from being listed twice where the platform already has
    // the usual one. Record Animation passes UnknownKey, which has no bindings, and so gets just
    // Ctrl+R.
    if ((shortcuts.isEmpty() || always) && !shortcuts.contains(own)) shortcuts << own;
    return shortcuts;
}

QMenu* withName(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* addSubmenu(QMenu& parent, const char* name, const char* caption) {
    return withName(parent.addMenu(translated(caption)), name);
}

// The one builder of radio groups: a submenu of checkable items, one of them checked. Keeps
// each item under its table entry in byEntry, where it has one; returns the items in order.
std::vector<QAction*> addRadioGroup(QMenu& parent, const char* name, const char* caption,
                                    const std::vector<RadioItem>& items,
                                    std::map<const void*, QAction*>& byEntry) {
    QMenu* menu = addSubmenu(parent, name, caption);
    // Exclusive by default, so checking one item unchecks the one before; the menu owns the group.
    auto* group = new QActionGroup(menu);
    std::vector<QAction*> actions;
    for (const RadioItem& item : items) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(true);
        action->setChecked(item.checked);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, item.choose);
        // Zoom items carry no entry; stored, they would all overwrite one null key.
        if (item.entry) byEntry[item.entry] = action;
        actions.push_back(action);
    }
    return actions;
}

} // namespace

// The bar owns the menu object. The add calls run in the order the items appear, and they fill
// items and zoomItems before followSession connects the handlers that read them.
MorvaneMenu::MorvaneMenu(WalkSession& session, QMenuBar& bar)
    : QObject(&bar)
    , session(session)
    , top(withName(bar.addMenu(translated(programMenu.caption)), programMenu.objectName)) {
    addOptions();
    addSpeeds();
    addZooms();
    top->addSeparator();
    addCommands();
    followSession();
}

// Each check mark follows the session, whoever made the change.
void MorvaneMenu::followSession() {
    const auto follow = [this](Setting setting) { checkSetting(setting); };
    connect(&session, &WalkSession::markChanged, this, [follow] { follow(Setting::mark); });
    connect(&session, &WalkSession::refreshChanged, this, [follow] { follow(Setting::refresh); });
    connect(&session, &WalkSession::spacingChanged, this, [follow] { follow(Setting::spacing); });
    connect(&session, &WalkSession::coloursChanged, this, [follow] { follow(Setting::colours); });
    // Choices count from 1 and the table from 0: choice 3 checks entry 2. The choice must lie
    // between 1 and the table's size.
    connect(&session, &WalkSession::backgroundChanged, this,
            [this](int choice) { check(&backgrounds[static_cast<std::size_t>(choice - 1)]); });
    connect(&session, &WalkSession::speedChanged, this, [this](int passesPerSecond) {
        // A speed that is not in the table leaves the mark where it was.
        if (const Speed* speed = speedOf(passesPerSecond)) check(speed);
    });
    connect(&session, &WalkSession::zoomChanged, this, [this](int factor) {
        zoomItems[static_cast<std::size_t>(factor - smallestZoom)]->setChecked(true);
    });
}

// Reads the code back from the session rather than from the signal, so one function serves the
// four option settings. A code with no choice in the group moves no mark.
void MorvaneMenu::checkSetting(Setting setting) {
    const OptionGroup& group = groupOf(setting);
    if (const OptionChoice* choice = choiceOf(group, session.code(setting))) check(choice);
}

QList<QAction*> MorvaneMenu::commandActions() const {
    return QList<QAction*>{fullScreenItem} + commands;
}

void MorvaneMenu::check(const void* entry) {
    if (const auto item = items.find(entry); item != items.end()) item->second->setChecked(true);
}

// The array is kept for stepZoom as well, which passes over zooms that do not fit. Disabling an
// item changes neither its check mark nor the session's zoom.
void MorvaneMenu::enableZooms(const std::array<bool, largestZoom>& fitting) {
    fits = fitting;
    for (std::size_t i = 0; i < fits.size(); ++i)
        zoomItems[i]->setEnabled(fits[i]);
}

void MorvaneMenu::markFullScreen(bool on) {
    fullScreenItem->setChecked(on);
}

void MorvaneMenu::nameRecordItem(bool recording) {
    recordItem->setText(recording ? tr("Stop Recording") : tr("Record Animation…"));
}

// Each item stores its code through the session: the design's handler of the item.
void MorvaneMenu::addOptions() {
    // The item map and the closure both keep the address of choice, so the group tables must
    // outlive the menu.
    const auto addGroup = [this](QMenu& parent, const OptionGroup& group) {
        std::vector<RadioItem> radio;
        for (const OptionChoice& choice : group.choices)
            radio.push_back({&choice, QString::fromLatin1(choice.objectName),
                             translated(choice.caption), choice.code == session.code(group.setting),
                             [this, &choice] { session.choose(choice); }});
        addRadioGroup(parent, group.objectName, group.caption, radio, items);
    };
    QMenu* options = addSubmenu(*top, optionsMenu.objectName, optionsMenu.caption);
    addGroup(*options, markGroup);
    QMenu* settings = addSubmenu(*options, drawSettingsMenu.objectName, drawSettingsMenu.caption);
    addGroup(*settings, refreshGroup);
    addGroup(*settings, spacingGroup);
    addGroup(*options, colourGroup);

    std::vector<RadioItem> radio;
    // Object name and closure take the table number before the sort below, so a background keeps
    // its number wherever its caption places it.
    for (int choice = 1; choice <= static_cast<int>(backgrounds.size()); ++choice) {
        const Background& background = backgrounds[static_cast<std::size_t>(choice - 1)];
        radio.push_back({&background,
                         QString::fromLatin1(backgroundMenu.objectName) + QString::number(choice),
                         translated(background.caption), choice == session.background(),
                         [this, choice] { session.setBackground(choice); }});
    }
    std::ranges::sort(radio, {}, &RadioItem::caption);
    addRadioGroup(*options, backgroundMenu.objectName, backgroundMenu.caption, radio, items);
}

void MorvaneMenu::addSpeeds() {
    std::vector<RadioItem> radio;
    // check finds a speed's item only if speedOf returns the address of an entry in this same
    // table.
    for (const Speed& speed : speeds)
        radio.push_back({&speed, QString::fromLatin1(speed.objectName), translated(speed.caption),
                         speed.passesPerSecond == session.speed(),
                         [this, rate = speed.passesPerSecond] {
                             session.setSpeed(rate, WalkSession::Keeping::remembered);
                         }});
    addRadioGroup(*top, speedMenu.objectName, speedMenu.caption, radio, items);
}

// The zooms, with keys that step through them on the window: Ctrl++ (and Ctrl+=) up, Ctrl+-
// down, Ctrl+0 back to 1x; then Full Screen.
void MorvaneMenu::addZooms() {
    std::vector<RadioItem> radio;
    for (int factor = smallestZoom; factor <= largestZoom; ++factor)
        radio.push_back(
            {nullptr, QString::fromLatin1(zoomMenu.objectName) + QString::number(factor),
             QStringLiteral("%1\u00d7").arg(factor), factor == session.zoom(),
             [this, factor] { session.setZoom(factor, WalkSession::Keeping::remembered); }});
    // addRadioGroup returns the items in the order given, so zoomItems[i] is the item of zoom
    // smallestZoom + i. The array has largestZoom places, which the loop fills exactly when
    // smallestZoom is 1.
    std::ranges::copy(addRadioGroup(*top, zoomMenu.objectName, zoomMenu.caption, radio, items),
                      zoomItems.begin());
    struct ZoomKey {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    // ZoomIn passes always, so Ctrl+= works even where the platform has its own keys. The reset
    // goes straight to smallestZoom without asking fits, unlike the steps.
    const ZoomKey keys[] = {
        {"zoomIn", shortcutsFor(QKeySequence::ZoomIn, "Ctrl+=", true), [this] { stepZoom(1); }},
        {"zoomOut", shortcutsFor(QKeySequence::ZoomOut, "Ctrl+-"), [this] { stepZoom(-1); }},
        {"zoomReset",
         {QKeySequence(QStringLiteral("Ctrl+0"))},
         [this] { session.setZoom(smallestZoom, WalkSession::Keeping::remembered); }},
    };
    // These actions are put in no menu here; their shortcuts take effect once a widget has them
    // added, which is why zoomKeys hands them out.
    for (const ZoomKey& key : keys) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(key.name));
        action->setShortcuts(key.keys);
        connect(action, &QAction::triggered, this, key.run);
        zoomKeyActions << action;
    }

    fullScreenItem = top->addAction(translated(::fullScreenItem.caption));
    fullScreenItem->setObjectName(QString::fromLatin1(::fullScreenItem.objectName));
    fullScreenItem->setCheckable(true);
    fullScreenItem->setShortcuts(shortcutsFor(QKeySequence::FullScreen, "F11", true));
    // Qt toggles the check mark before it emits triggered, so the signal carries the state asked
    // for; markFullScreen then sets the state that holds.
    connect(fullScreenItem, &QAction::triggered, this, &MorvaneMenu::fullScreenChosen);
}

// Walks from the session's zoom in steps of by until a zoom fits. With zooms 1 to 4 of which 2
// does not fit, stepping up from 1 passes over 2 and sets 3; stepping down from 1 leaves the range
// at once and sets nothing. by must not be 0, or the loop could not move on.
void MorvaneMenu::stepZoom(int by) {
    for (int factor = session.zoom() + by; factor >= smallestZoom && factor <= largestZoom;
         factor += by) {
        if (fits[static_cast<std::size_t>(factor - smallestZoom)])
            return session.setZoom(factor, WalkSession::Keeping::remembered);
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
        QAction* action = top->addAction(translated(command.caption));
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcuts(shortcutsFor(command.key, command.usual));
        connect(action, &QAction::triggered, this, command.chosen);
        commands << action;
        // Kept so that nameRecordItem can change the text later; the object name and shortcut stay
        // as set here.
        if (command.chosen == &MorvaneMenu::recordChosen) recordItem = action;
    }
}
