#include "session/walk_session.h"

#include "design/backgrounds.h"
#include "design/options.h"
#include "design/zoom.h"

#include <algorithm>
#include <utility>

WalkSession::WalkSession(FrameSchedule::Clock clock, RandomSource::Clock randomClock,
                         QObject* parent)
    : QObject(parent)
    , random(randomClock)
    , loop(walk, random, pixels, std::move(clock), this) {
    if (const auto speed = kept.speed()) setSpeed(*speed);
}

void WalkSession::startUp() {
    walk.startUp(random);
}

void WalkSession::choose(const OptionChoice& choice) {
    const OptionGroup* group = groupOf(choice);
    if (!group) return;
    int& field = walk.*group->field;
    const bool changed = field != choice.code;
    field = choice.code;
    if (changed) emit optionChosen(choice);
}

void WalkSession::setBackground(int choice) {
    const bool changed = walk.bgchoice != choice;
    walk.bgchoice = choice;
    bgcolor(walk.bgchoice);
    if (changed) emit backgroundChanged(choice);
}

void WalkSession::bgcolor(int& arg1) {
    if (arg1 < 1 || arg1 > static_cast<int>(backgrounds.size())) return;
    const auto colour = colourFromLiteral(backgrounds[static_cast<std::size_t>(arg1 - 1)].literal);
    if (!colour) return;
    pixels.setBackColor(*colour);
    loop.showFrameNow();
}

void WalkSession::setSpeed(int passesPerSecond, Keeping keeping) {
    const bool changed = loop.passRate() != passesPerSecond;
    loop.setPassRate(passesPerSecond);
    if (keeping == Keeping::remembered) kept.setSpeed(passesPerSecond);
    if (changed) emit speedChanged(passesPerSecond);
}

void WalkSession::setZoom(int factor, Keeping keeping) {
    factor = std::clamp(factor, smallestZoom, largestZoom);
    const bool changed = zoomFactor != factor;
    zoomFactor = factor;
    if (keeping == Keeping::remembered) kept.setZoom(factor);
    if (changed) emit zoomChanged(factor);
}

void WalkSession::setRunning(bool on) {
    if (on == walk.running) return;
    walk.running = on;
    if (on)
        loop.start();
    else
        loop.stop();
    emit runningChanged(on);
}
