#pragma once

#include "colour.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <vector>

class Form1;
class PictureActions;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class RecordingActions;
class SurfaceView;
class WalkLoop;
struct WalkState;

// The "Morvane" menu: Options, Speed, Zoom, Full Screen, Save Picture, Copy Picture, Record
// Animation and Quit, built from tables.
// Each option stores its code in the walk state, and a background choice repaints the surface at
// once. Every group is a set of radio items whose check mark starts on the value in effect.
class MorvaneMenu final : public QObject {
    Q_OBJECT

public:
    // Builds the menu on the bar; everything passed in outlives it.
    MorvaneMenu(WalkState& state, SurfaceView& picture, WalkLoop& walk, PictureActions& pictures,
                RecordingActions& recordings, Form1& window, QMenuBar& bar);

    // The "Morvane" menu on the bar.
    QMenu& menu() const { return *top; }
    // The items whose keys work in the full-screen view too.
    QList<QAction*> commandActions() const;
    // The captions of the backgrounds 1..10, in that order.
    static QStringList backgroundCaptions();
    // The colours of the backgrounds 1..10, in that order.
    static std::vector<ColourValue> backgroundColours();
    // Moves the check mark of an item's group to the item, without choosing it.
    void check(const QString& itemName);
    // Enables the zooms at which the window fits its screen, and marks the zoom and the
    // full-screen state in effect.
    void showView();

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

private:
    void addOptions();
    void addSpeeds();
    void addZooms();
    void addCommands();
    QAction* item(const QString& name) const;
    void chooseBackground(int choice);

    WalkState& state;
    SurfaceView& picture;
    WalkLoop& walk;
    PictureActions& pictures;
    RecordingActions& recordings;
    Form1& window;
    QMenu* top;
};
