#pragma once

class UniformRandom;

// Everything the program remembers between two events. One exists for the whole run.
struct WalkState {
    static constexpr int width = 320;  // xpos runs 0..width, both ends included
    static constexpr int height = 200; // ypos runs 0..height, both ends included

    // The codes the settings take.
    static constexpr int drawDots = 1;
    static constexpr int drawLines = 2;
    static constexpr int refreshOnWrap = 1;
    static constexpr int refreshEveryStep = 2;
    static constexpr int refreshNever = 3;
    static constexpr int colourWholePalette = 1;
    static constexpr int colourWhiteYellow = 2;

    int xpos = 0;
    int ypos = 0;
    int direction = 0; // heading 0..8; 0 asks for a new one
    int pixcolor = 0;  // palette index 0..15 of the next mark
    bool running = false;
    int drawobject = 0;   // drawDots or drawLines
    int pixelspacing = 0; // pixels per axis of one move, 1..6
    int refreshmode = 0;  // when the surface clears: refreshOnWrap, refreshEveryStep, refreshNever
    int colorset = 0;     // colourWholePalette, or colourWhiteYellow (and black)
    int bgchoice = 0;     // background 1..10 last chosen

    // The start-up values: default settings, heading 0 and a start position drawn from random.
    void startUp(UniformRandom& random);

    bool operator==(const WalkState&) const = default;
};
