#pragma once

class UniformRandom;

// Everything the program remembers between two events. One exists for the whole run.
struct WalkState {
    static constexpr int width = 320;  // xpos runs 0..width, both ends included
    static constexpr int height = 200; // ypos runs 0..height, both ends included

    int xpos = 0;
    int ypos = 0;
    int direction = 0; // heading 0..8; 0 asks for a new one
    int pixcolor = 0;  // palette index 0..15 of the next mark
    bool running = false;
    int drawobject = 0;   // 1 dots, 2 lines
    int pixelspacing = 0; // pixels per axis of one move, 1..6
    int refreshmode = 0;  // clears the surface: 1 on a wrap, 2 before every step, 3 never
    int colorset = 0;     // 1 the whole palette, 2 bright white and bright yellow (and black)
    int bgchoice = 0;     // background 1..10 last chosen

    // The start-up values: default settings, heading 0 and a start position drawn from random.
    void startUp(UniformRandom& random);

    bool operator==(const WalkState&) const = default;
};
