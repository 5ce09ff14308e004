#pragma once

class DrawingSurface;
class UniformRandom;
struct WalkState;

// The engine step: moves the main pixel by its heading once or twice and leaves a mark after
// each move. It owns nothing; state, random source and surface belong to its caller.
class WalkEngine final {
public:
    WalkEngine(WalkState& state, UniformRandom& random, DrawingSurface& surface);

    // One engine step.
    void DPEngine();

private:
    void rnd4();
    void rnd10();
    void rnd10choice(int& Rnd10c);
    void drawpic();
    void colorpic();
    void poscheck();
    void drawnewpix();
    void clsWhenWrapping();

    WalkState& state;
    UniformRandom& random;
    DrawingSurface& surface;
};
