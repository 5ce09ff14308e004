/*
 * Turns each drawing call into one line of text in the shared journal, so calls can be compared as
 * strings and in order. Nothing is painted; only the background colour is remembered, for
 * background() to return.
 */
#include "support/recording_surface.h"

#include <cstdio>

std::string RecordingSurface::hex(ColourValue colour) {
    // Seven characters and the terminating null fill the buffer exactly: rgbColour(255, 128, 0)
    // gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", redOf(colour), greenOf(colour),
                  blueOf(colour));
    return text;
}

void RecordingSurface::clear() {
    journal.add("clear");
}

void RecordingSurface::dot(int x, int y, ColourValue colour) {
    journal.add("dot " + std::to_string(x) + " " + std::to_string(y) + " " + hex(colour));
}

void RecordingSurface::line(int x1, int y1, int x2, int y2, ColourValue colour) {
    journal.add("line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
                " " + std::to_string(y2) + " " + hex(colour));
}

void RecordingSurface::setBackground(ColourValue colour) {
    backgroundColour = colour;
    journal.add("background " + hex(colour));
}
