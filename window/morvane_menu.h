#pragma once

#include "design/zoom.h"

#include <QList>
#include <QObject>
#include <array>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class Raster;
struct OptionChoice;
struct WalkState;

// The "Morvane" menu: Options, Speed, Zoom, Full Screen, Save Picture, Copy Picture, Record
// Animation and Quit, built from the design's tables. Each option stores its code in the walk
// state, and a background choice repaints the surface at once; every other choice is signalled
// for the window to carry out, and the window shows back what is in effect. Every group is a
// set of radio items whose check mark starts on the value in effect.
class MorvaneMenu final : public QObject {
    Q_OBJECT

public:
    // Builds the menu on the bar, with the check marks on the settings of the state and the
    // background of the surface; both outlive the menu.
    MorvaneMenu(WalkState& state, Raster& surface, QMenuBar& bar);

    // The "Morvane" menu on the bar.
    QMenu& menu() const { return *top; }
    // The items whose keys work in the full-screen view too.
    QList<QAction*> commandActions() const;
    // The keys that step through the zooms, for the window to own.
    QList<QAction*> zoomKeys() const { return zoomKeyActions; }

    // Chooses an option of the design's tables, or background 1..10, as its menu item does.
    void choose(const OptionChoice& choice);
    void chooseBackgroundItem(int choice);
    // Moves the Speed check mark to the speed in effect.
    void showSpeed(int passesPerSecond);
    // Marks the zoom in effect and the full-screen state, and enables the zooms that fit.
    void showView(int zoom, const std::array<bool, largestZoom>& zoomFits, bool fullScreen);
    // Names the record item for the recording state.
    void showRecording(bool on);

    // Sets background arg1 (1..10) on the surface, erasing every mark; other values do nothing.
    void bgcolor(int& arg1);

    void mnuPixels_Click();
    void mnuLines_Click();
    void mnuRefreshi1_Click();
    void mnuRefreshi2_Click();
    void mnuRefreshi3_Click();
    void mnuPixelspacing1_Click();
    void mnuPixelspacing2_Click();
    void mnuPixelspacing3_Click();
    void mnuPixelspacing4_Click();
    void mnuPixelspacing5_Click();
    void mnuPixelspacing6_Click();
    void mnuColorPic1_Click();
    void mnuColorPic2_Click();
    void mnuBGColorSetting1_Click();
    void mnuBGColorSetting2_Click();
    void mnuBGColorSetting3_Click();
    void mnuBGColorSetting4_Click();
    void mnuBGColorSetting5_Click();
    void mnuBGColorSetting6_Click();
    void mnuBGColorSetting7_Click();
    void mnuBGColorSetting8_Click();
    void mnuBGColorSetting9_Click();
    void mnuBGColorSetting10_Click();

signals:
    void speedChosen(int passesPerSecond);
    void zoomChosen(int factor);
    void fullScreenChosen(bool on);
    void savePictureChosen();
    void copyPictureChosen();
    void recordChosen();
    void quitChosen();
    // A background choice changed the surface, to be shown at once.
    void surfaceChanged();

private:
    void addOptions(const WalkState& state, const Raster& surface);
    void addSpeeds();
    void addZooms();
    void addCommands();
    // The next enabled zoom up (by 1) or down (by -1) from the one checked, if any.
    void stepZoom(int by);
    void chooseBackground(int choice);

    WalkState& state;
    Raster& surface;
    QMenu* top;
    // The item of each option, speed and background, by its table entry.
    std::map<const void*, QAction*> items;
    std::array<QAction*, largestZoom> zoomItems{};
    QList<QAction*> zoomKeyActions;
    QAction* fullScreenItem = nullptr;
    QAction* recordItem = nullptr;
    QList<QAction*> commands;
};
