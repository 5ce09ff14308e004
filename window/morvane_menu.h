#pragma once

#include "design/zoom.h"

#include <QList>
#include <QObject>
#include <array>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class WalkSession;
enum class Setting;

// The "Morvane" menu: Options, Speed, Zoom, Full Screen, Save Picture, Copy Picture, Record
// Animation and Quit, built from the design's tables. A view of the session: an option, a
// background, a speed or a zoom is asked of the session, and the check marks move as the session
// says the choices changed. Every group is a set of radio items whose check mark starts on the
// choice in effect. The window's own acts, full screen, the picture, recording and quitting, are
// signalled for the window to carry out.
class MorvaneMenu final : public QObject {
    Q_OBJECT

public:
    // Builds the menu on the bar; the session outlives it.
    MorvaneMenu(WalkSession& session, QMenuBar& bar);

    // The "Morvane" menu on the bar.
    QMenu& menu() const { return *top; }
    // The items whose keys work in the full-screen view too.
    QList<QAction*> commandActions() const;
    // The keys that step through the zooms, for the window to own.
    QList<QAction*> zoomKeys() const { return zoomKeyActions; }

    // Enables the zooms at which the window fits its screen.
    void enableZooms(const std::array<bool, largestZoom>& fits);
    // Marks whether the full-screen view is up.
    void markFullScreen(bool on);
    // Names the record item for the recording state.
    void nameRecordItem(bool recording);

signals:
    void fullScreenChosen(bool on);
    void savePictureChosen();
    void copyPictureChosen();
    void recordChosen();
    void quitChosen();

private:
    void addOptions();
    void addSpeeds();
    void addZooms();
    void addCommands();
    // The next enabled zoom up (by 1) or down (by -1) from the one checked, if any.
    void stepZoom(int by);
    // Moves the check marks as the session's choices change.
    void followSession();
    // Moves the check mark of the setting's group onto the item of the session's value.
    void checkSetting(Setting setting);
    // Moves the check mark of the item's group onto the item of this table entry.
    void check(const void* entry);

    WalkSession& session;
    QMenu* top;
    // The item of each option, background and speed, by its table entry.
    std::map<const void*, QAction*> items;
    std::array<QAction*, largestZoom> zoomItems{};
    // Which zooms fit the screen, as the window last said: every one until it says.
    std::array<bool, largestZoom> fits = [] {
        std::array<bool, largestZoom> every{};
        every.fill(true);
        return every;
    }();
    QList<QAction*> zoomKeyActions;
    QAction* fullScreenItem = nullptr;
    QAction* recordItem = nullptr;
    QList<QAction*> commands;
};
