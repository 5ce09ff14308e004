#pragma once

#include "walk/colour.h"

// The 320 x 200 pixel surface the walk paints on, in whole pixel coordinates with y downwards.
// Marks are two pixels wide; whatever falls outside the area is clipped without complaint.
class DrawingSurface {
public:
    static constexpr int width = 320;
    static constexpr int height = 200;

    virtual ~DrawingSurface() = default;

    // Erases every mark: the whole area shows the background colour.
    virtual void clear() = 0;
    // Paints one two-pixel dot at (x, y).
    virtual void dot(int x, int y, ColourValue colour) = 0;
    // Draws a solid two-pixel line from (x1, y1) to (x2, y2), both ends included.
    virtual void line(int x1, int y1, int x2, int y2, ColourValue colour) = 0;
    // Makes the colour the background and erases every mark with it.
    virtual void setBackground(ColourValue colour) = 0;
    virtual ColourValue background() const = 0;
};
