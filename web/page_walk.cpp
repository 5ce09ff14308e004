#include "web/page_walk.h"

#include "design/backgrounds.h"
#include "design/frame_rate.h"
#include "design/options.h"
#include "design/speeds.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

namespace {

std::int64_t simulatedNs = 0;

std::int64_t browserNow() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

// The page's walk, while there is one.
std::unique_ptr<PageWalk> walk;
// The deadline of the last frame due, and the box that changed before the last frame shown.
std::int64_t lastDeadline = 0;
std::array<int, 4> lastChanged{};

} // namespace

PageWalk::PageWalk(std::uint64_t seed, bool simulated)
    : random(RandomSource::seeded(seed))
    , turns(state, random, pixels, simulated ? &PageWalk::simulatedNow : &browserNow,
            sixtyAFrameNs) {
    simulatedNs = 0;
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

// Makes the walk anew, in its start-up state at Full, seeded by the 64-bit seed's halves, on the
// simulated clock if simulated.
EMSCRIPTEN_KEEPALIVE void walkBegin(unsigned seedHigh, unsigned seedLow, int simulated) {
    walk = std::make_unique<PageWalk>(static_cast<std::uint64_t>(seedHigh) << 32 | seedLow,
                                      simulated != 0);
    walk->turns.schedule().setPassRate(fullSpeed);
}

// Sets the setting (0 marks, 1 refresh, 2 spacing, 3 colours) to the code of one of its items,
// noting the change at the passes run; false, and nothing changed, for a code of none.
EMSCRIPTEN_KEEPALIVE int walkChoose(int setting, int code) {
    if (setting < 0 || setting >= static_cast<int>(optionGroups.size())) return 0;
    const auto which = static_cast<Setting>(setting);
    if (!choiceOf(groupOf(which), code)) return 0;
    walk->made.add({walk->turns.passCount(), &groupOf(which), code});
    WalkState& state = walk->state;
    switch (which) {
    case Setting::mark:
        state.mark = static_cast<Mark>(code);
        break;
    case Setting::refresh:
        state.refresh = static_cast<Refresh>(code);
        break;
    case Setting::spacing:
        state.spacing = code;
        break;
    case Setting::colours:
        state.colours = static_cast<Colours>(code);
        break;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int walkCode(int setting) {
    return codeOf(walk->state, static_cast<Setting>(setting));
}

// Makes background 1..10 the surface's, erasing every mark, noting the change at the passes
// run; false for none of them.
EMSCRIPTEN_KEEPALIVE int walkSetBackground(int choice) {
    if (choice < 1 || choice > static_cast<int>(backgrounds.size())) return 0;
    walk->made.add({walk->turns.passCount(), nullptr, choice});
    walk->background = choice;
    walk->pixels.setBackground(backgroundColour(choice));
    return 1;
}

EMSCRIPTEN_KEEPALIVE int walkBackground() {
    return walk->background;
}

// Forgets the changes noted so far: those of a recipe, which its address names by itself.
EMSCRIPTEN_KEEPALIVE void walkForgetChanges() {
    walk->made.clear();
}

// The changes noted, as a recipe writes them.
EMSCRIPTEN_KEEPALIVE const char* walkChangesText() {
    static std::string text;
    text = walk->made.text();
    return text.c_str();
}

// Takes the changes a recipe names for walkRunPasses to make along its passes, none after
// lastPass: an empty text, or the message why not, which the page frees.
EMSCRIPTEN_KEEPALIVE char* walkReplayChanges(const char* text, double lastPass) {
    WalkChanges::Read read = WalkChanges::read(text, static_cast<std::uint64_t>(lastPass));
    walk->replayed = std::move(read.changes);
    return strdup(read.problem.said().c_str());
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
    const auto deadline = walk->turns.runTurn();
    if (deadline) lastDeadline = *deadline;
    return deadline.has_value();
}

// Runs passes back to back for this many milliseconds of the browser's clock: a frame's budget
// at full speed, where the display paces the frames.
EMSCRIPTEN_KEEPALIVE void walkRunFor(double budgetMs) {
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

// Runs this many passes at once, as --render does, making the changes to replay as their passes
// come.
EMSCRIPTEN_KEEPALIVE void walkRunPasses(double count) {
    walk->replayed.replay(
        walk->turns.passCount(), static_cast<std::uint64_t>(count),
        [](std::uint64_t passes) { walk->turns.runPassesNow(static_cast<std::int64_t>(passes)); },
        [](const WalkChange& change) {
            if (change.group)
                walkChoose(static_cast<int>(change.group->setting), change.code);
            else
                walkSetBackground(change.code);
        });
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
