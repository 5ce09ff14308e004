#pragma once

#include "design/options.h"
#include "session/preferences.h"
#include "session/walk_loop.h"
#include "walk/changed_box.h"
#include "walk/frame_schedule.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// A frame the session shows: the raster as it stands, what changed since the frame before, and
// whether the position moved. Valid while the signal that hands it out runs.
struct WalkFrame {
    qint64 deadlineNs;
    const Raster& raster;
    DirtyBox changed;
    const PositionText& position;
    bool positionChanged;
};

// The walk and its choices: the walk state, the random source, the raster the walk paints, the
// loop that runs it and the choices kept between runs. It is the program's one model: the
// window shows it, and a run without a display drives it alone. Every setting has one setter,
// used by the menu, the command line and the kept preferences alike, and each change is
// signalled once; a value outside a setting's table is refused and changes nothing.
class WalkSession final : public QObject {
    Q_OBJECT

public:
    // Whether a choice is kept for the next run, as the menu's are, or holds for this run only,
    // as the command line's do.
    enum class Keeping { forThisRun, remembered };
    // What the walk is shown for, which decides its speed until one is set: a window walks at the
    // speed last kept (Full at first), a screensaver at the speed last kept (Slow at first), and
    // a recording without a display at Slow, whatever was kept, so that its file depends on its
    // options alone.
    enum class Purpose { window, screensaver, recording };

    // The loop's frames follow the clock given; the random source reseeds from the system's clock,
    // or, given a seed, from the seed and the passes made, so that one seed makes one walk.
    explicit WalkSession(FrameSchedule::Clock clock = FrameSchedule::steadyClock,
                         std::optional<quint64> seed = std::nullopt,
                         Purpose purpose = Purpose::window, QObject* parent = nullptr);

    // Fills the walk state with its start-up values and takes the speed of the purpose.
    void startUp();

    // The settings of the Options menu.
    void setMark(Mark mark);
    void setRefresh(Refresh refresh);
    // Pixels per move, 1 to WalkState::largestSpacing.
    void setSpacing(int pixels);
    void setColours(Colours colours);
    // Stores the code of the choice, an item of one of optionGroups, through its setting's setter.
    void choose(const OptionChoice& choice);
    // Makes background 1..10 the surface's, erasing every mark, and shows it at once.
    void setBackground(int choice);
    // Runs the walk at this speed, passes a second of an entry of speeds, from the next frame on.
    void setSpeed(int passesPerSecond, Keeping keeping = Keeping::forThisRun);
    // The zoom of the window and of what is recorded, smallestZoom to largestZoom.
    void setZoom(int factor, Keeping keeping = Keeping::forThisRun);
    // Starts or stops the walk.
    void setRunning(bool on);
    // Keeps the folder of a file just saved, for the next file dialog.
    void setSaveFolder(const QString& folder);
    // The time between two frames of the screen the walk is shown on, asked at each start.
    void setFrameInterval(WalkLoop::FrameInterval interval);

    const WalkState& walkState() const { return walk; }
    // The code of the setting, as its group's items store it.
    int code(Setting setting) const { return codeOf(walk, setting); }
    int background() const { return backgroundChoice; }
    int speed() const { return loop.passRate(); }
    int zoom() const { return zoomFactor; }
    bool running() const { return loop.isRunning(); }
    const Raster& raster() const { return pixels; }
    const PositionText& position() const { return loop.positionText(); }
    // The zoom remembered from an earlier run, for a window to fit to its screen.
    int rememberedZoom() const { return preferences.zoom(); }
    // The folder of the last file saved, if it still exists.
    QString saveFolder() const { return preferences.saveFolder(); }
    // The loop's clock now, in nanoseconds, and whether it is the system's.
    qint64 now() const { return loop.now(); }
    bool realTime() const { return loop.realTime(); }
    // How many passes have run since the session was made.
    quint64 passCount() const { return loop.passCount(); }

    // One turn of the loop, as its timer runs it: for a run that moves a simulated clock itself.
    void runTurn() { loop.runTurn(); }
    // Runs this many passes at once, outside the schedule.
    void runPasses(qint64 count) { loop.runPassesNow(count); }
    // Shows a frame now, so that every view shows the walk as it stands.
    void showFrameNow() { loop.showFrameNow(); }

signals:
    void markChanged(Mark mark);
    void refreshChanged(Refresh refresh);
    void spacingChanged(int pixels);
    void coloursChanged(Colours colours);
    void backgroundChanged(int choice);
    void speedChanged(int passesPerSecond);
    void zoomChanged(int factor);
    void runningChanged(bool on);
    // A frame is due: the views show it and a recording keeps it.
    void frameShown(const WalkFrame& frame);
    // A choice to be remembered could not be kept for the next run, for this reason.
    void choiceNotKept(const QString& reason);

private:
    // Stores the value in the field and signals it, when it changes the field.
    template <typename Value>
    void update(Value& field, Value value, void (WalkSession::*changed)(Value));
    void showFrame(qint64 deadlineNs);
    // Signals the reason a choice was not kept, if there is one.
    void sayIfNotKept(const QString& reason);

    WalkState walk;
    RandomSource random;
    Raster pixels;
    Preferences preferences;
    WalkLoop loop;
    Purpose purpose;
    int backgroundChoice = 1;
    int zoomFactor = 1;
};
