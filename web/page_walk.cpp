#include "web/page_walk.h"

#include "design/backgrounds.h"
#include "design/options.h"
#include "design/speeds.h"

#include <array>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <memory>

namespace {

std::int64_t simulatedNs = 0;
std::uint64_t seedValue = 0;

std::int64_t browserNow() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

// The wall clock as the walk reseeds from it, read once a turn: a reading through JavaScript at
// every reseed would cost most of the walk's time, and the walk only needs each reseed to change
// its state, as the desktop's coarse clock, read at the kernel's tick, does.
std::uint64_t turnClockNs = 0;

void readTurnClock() {
    turnClockNs = static_cast<std::uint64_t>(emscripten_date_now() * 1e6);
}

std::uint64_t turnClock() {
    return turnClockNs;
}

std::uint64_t seededClock() {
    return seedValue + static_cast<std::uint64_t>(simulatedNs);
}

// The page's walk, while there is one.
std::unique_ptr<PageWalk> walk;
// The deadline of the last frame due, and the box that changed before the last frame shown.
std::int64_t lastDeadline = 0;
std::array<int, 4> lastChanged{};

} // namespace

PageWalk::PageWalk(bool seeded, std::uint64_t seed, bool simulated)
    : random(seeded ? &seededClock : &turnClock)
    , turns(state, random, pixels, simulated ? &PageWalk::simulatedNow : &browserNow) {
    simulatedNs = 0;
    seedValue = seed;
    state.startUp(random);
}

std::int64_t PageWalk::simulatedNow() {
    return simulatedNs;
}

void PageWalk::advance(std::int64_t ns) {
    simulatedNs += ns;
}

PageWalk& pageWalk() {
    return *walk;
}

// What the page calls: numbers in and out, the raster through its address.
extern "C" {

// Makes the walk anew, in its start-up state at Full, seeded by the 64-bit seed's halves if
// seeded, on the simulated clock if simulated.
EMSCRIPTEN_KEEPALIVE void walkBegin(int seeded, unsigned seedHigh, unsigned seedLow, int simulated) {
    walk = std::make_unique<PageWalk>(
        seeded != 0, static_cast<std::uint64_t>(seedHigh) << 32 | seedLow, simulated != 0);
    walk->turns.schedule().setPassRate(fullSpeed);
}

// Sets the setting (0 marks, 1 refresh, 2 spacing, 3 colours) to the code of one of its items;
// false, and nothing changed, for a code of none.
EMSCRIPTEN_KEEPALIVE int walkChoose(int setting, int code) {
    if (setting < 0 || setting >= static_cast<int>(optionGroups.size())) return 0;
    const auto which = static_cast<Setting>(setting);
    if (!choiceOf(groupOf(which), code)) return 0;
    WalkState& state = walk->state;
    switch (which) {
    case Setting::mark: state.mark = static_cast<Mark>(code); break;
    case Setting::refresh: state.refresh = static_cast<Refresh>(code); break;
    case Setting::spacing: state.spacing = code; break;
    case Setting::colours: state.colours = static_cast<Colours>(code); break;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int walkCode(int setting) {
    return codeOf(walk->state, static_cast<Setting>(setting));
}

// Makes background 1..10 the surface's, erasing every mark; false for none of them.
EMSCRIPTEN_KEEPALIVE int walkSetBackground(int choice) {
    if (choice < 1 || choice > static_cast<int>(backgrounds.size())) return 0;
    walk->pixels.setBackground(backgroundColour(choice));
    return 1;
}

// Caps the passes a second at one of the speeds' rates (0 for Full); false for another rate.
EMSCRIPTEN_KEEPALIVE int walkSetSpeed(int passesPerSecond) {
    if (!speedOf(passesPerSecond)) return 0;
    walk->turns.schedule().setPassRate(passesPerSecond);
    return 1;
}

// Starts counting frames from now, one interval apart.
EMSCRIPTEN_KEEPALIVE void walkStart(double frameIntervalNs) {
    FrameSchedule& schedule = walk->turns.schedule();
    schedule.setFrameInterval(static_cast<std::int64_t>(frameIntervalNs));
    schedule.start(schedule.passRate());
}

// One turn: the passes due now; true when a frame is due after them.
EMSCRIPTEN_KEEPALIVE int walkTurn() {
    readTurnClock();
    const auto deadline = walk->turns.runTurn();
    if (deadline) lastDeadline = *deadline;
    return deadline.has_value();
}

// Runs passes back to back for this many milliseconds of the browser's clock: a frame's budget
// at full speed, where the display paces the frames.
EMSCRIPTEN_KEEPALIVE void walkRunFor(double budgetMs) {
    readTurnClock();
    walk->turns.runPassesUntil(browserNow() + static_cast<std::int64_t>(budgetMs * 1e6));
}

// The deadline of the last frame due, in nanoseconds of the walk's clock.
EMSCRIPTEN_KEEPALIVE double walkDeadline() {
    return static_cast<double>(lastDeadline);
}

// The walk's clock now, in nanoseconds.
EMSCRIPTEN_KEEPALIVE double walkNow() {
    return static_cast<double>(walk->turns.schedule().now());
}

EMSCRIPTEN_KEEPALIVE double walkSleepMs() {
    return static_cast<double>(walk->turns.schedule().sleepNs()) / 1e6;
}

// Runs this many passes at once, the simulated clock a microsecond on after each, as --render
// does.
EMSCRIPTEN_KEEPALIVE void walkRunPasses(double count) {
    readTurnClock();
    walk->turns.runPassesNow(static_cast<std::int64_t>(count),
                             [] { PageWalk::advance(PageWalk::passStepNs); });
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* walkPixels() {
    return walk->pixels.words();
}

// Takes the box that changed since the last call, for walkChangedBox(); false when none did.
EMSCRIPTEN_KEEPALIVE int walkTakeChanged() {
    const DirtyBox changed = walk->pixels.takeDirty();
    lastChanged = {changed.left, changed.top, changed.right, changed.bottom};
    return !changed.empty();
}

// The box taken last, as left, top, right and bottom.
EMSCRIPTEN_KEEPALIVE const int* walkChangedBox() {
    return lastChanged.data();
}

EMSCRIPTEN_KEEPALIVE int walkX() {
    return walk->state.x;
}

EMSCRIPTEN_KEEPALIVE int walkY() {
    return walk->state.y;
}

EMSCRIPTEN_KEEPALIVE double walkPassCount() {
    return static_cast<double>(walk->turns.passCount());
}

} // extern "C"
