/*
 * Turns each request for a setting into a checked change and a signal. The setters of the walk's
 * options refuse a value outside their range or table and signal only a real change; speed and
 * zoom go to the preferences as well when they are to be remembered. Frames take another path: the
 * loop's frameDue reaches showFrame, which collects what changed since the last one and hands it
 * out as frameShown.
 */
#include "session/walk_session.h"

#include "design/backgrounds.h"
#include "design/speeds.h"
#include "design/zoom.h"

#include <utility>

// The loop is handed references to walk, random and pixels, so the class declares them before it:
// they are then built first and destroyed after it.
WalkSession::WalkSession(FrameSchedule::Clock clock, std::optional<quint64> seed, Purpose purpose,
                         QObject* parent)
    : QObject(parent)
    , random(seed ? RandomSource::seeded(*seed) : RandomSource())
    , loop(walk, random, pixels, std::move(clock), this)
    , purpose(purpose) {
    connect(&loop, &WalkLoop::frameDue, this, &WalkSession::showFrame);
}

void WalkSession::startUp() {
    walk.startUp(random);
    switch (purpose) {
    case Purpose::window:
        setSpeed(preferences.speed().value_or(fullSpeed));
        break;
    case Purpose::screensaver:
        setSpeed(preferences.speed().value_or(slowSpeed));
        break;
    case Purpose::recording:
        setSpeed(slowSpeed);
        break;
    }
}

template <typename Value>
void WalkSession::update(Value& field, Value value, void (WalkSession::*changed)(Value)) {
    // An equal value sends nothing, so two slots that set each other's value come to rest. The
    // field is stored before the signal, so a slot called directly already reads the new value.
    if (field == value) return;
    field = value;
    emit(this->*changed)(value);
}

void WalkSession::setMark(Mark mark) {
    if (mark != Mark::dot && mark != Mark::line) return;
    update(walk.mark, mark, &WalkSession::markChanged);
}

void WalkSession::setRefresh(Refresh refresh) {
    if (!choiceOf(refreshGroup, codeOf(refresh))) return;
    update(walk.refresh, refresh, &WalkSession::refreshChanged);
}

void WalkSession::setSpacing(int pixels) {
    if (pixels < 1 || pixels > WalkState::largestSpacing) return;
    update(walk.spacing, pixels, &WalkSession::spacingChanged);
}

void WalkSession::setColours(Colours colours) {
    if (!choiceOf(colourGroup, codeOf(colours))) return;
    update(walk.colours, colours, &WalkSession::coloursChanged);
}

void WalkSession::choose(const OptionChoice& choice) {
    const OptionGroup* group = groupOf(choice);
    if (!group) return;
    // The casts below check nothing themselves; each setter tests its value before storing it.
    switch (group->setting) {
    case Setting::mark:
        return setMark(static_cast<Mark>(choice.code));
    case Setting::refresh:
        return setRefresh(static_cast<Refresh>(choice.code));
    case Setting::spacing:
        return setSpacing(choice.code);
    case Setting::colours:
        return setColours(static_cast<Colours>(choice.code));
    }
}

// A background chosen again still erases the marks, as the design's item does.
void WalkSession::setBackground(int choice) {
    if (choice < 1 || choice > static_cast<int>(backgrounds.size())) return;
    pixels.setBackground(backgroundColour(choice));
    // This frame goes out before backgroundChoice is stored, so a slot called directly for it
    // still gets the old choice from background().
    loop.showFrameNow();
    update(backgroundChoice, choice, &WalkSession::backgroundChanged);
}

void WalkSession::setSpeed(int passesPerSecond, Keeping keeping) {
    if (!speedOf(passesPerSecond)) return;
    // Kept before the comparison below, so that choosing the speed already running, such as one
    // set for this run only, still remembers it for the next.
    if (keeping == Keeping::remembered) sayIfNotKept(preferences.setSpeed(passesPerSecond));
    if (passesPerSecond == loop.passRate()) return;
    loop.setPassRate(passesPerSecond);
    emit speedChanged(passesPerSecond);
}

void WalkSession::setZoom(int factor, Keeping keeping) {
    if (factor < smallestZoom || factor > largestZoom) return;
    if (keeping == Keeping::remembered) sayIfNotKept(preferences.setZoom(factor));
    update(zoomFactor, factor, &WalkSession::zoomChanged);
}

void WalkSession::setRunning(bool on) {
    if (on == loop.isRunning()) return;
    if (on)
        loop.start();
    else
        loop.stop();
    emit runningChanged(on);
}

void WalkSession::setSaveFolder(const QString& folder) {
    sayIfNotKept(preferences.setSaveFolder(folder));
}

void WalkSession::setFrameInterval(WalkLoop::FrameInterval interval) {
    loop.setFrameInterval(std::move(interval));
}

// The changes are taken once here, for every view and the recording alike.
void WalkSession::showFrame(qint64 deadlineNs) {
    const DirtyBox changed = pixels.takeDirty();
    const bool moved = loop.takePositionChanged();
    emit frameShown({deadlineNs, pixels, changed, loop.positionText(), moved});
}

void WalkSession::sayIfNotKept(const QString& reason) {
    if (!reason.isEmpty()) emit choiceNotKept(reason);
}
