#include "support/recording_surface.h"

#include <cstdio>

std::string RecordingSurface::hex(ColourValue colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", redOf(colour), greenOf(colour),
                  blueOf(colour));
    return text;
}

void RecordingSurface::Cls() {
    journal.add("Cls");
}

void RecordingSurface::PSet(int x, int y, ColourValue colour) {
    journal.add("PSet " + std::to_string(x) + " " + std::to_string(y) + " " + hex(colour));
}

void RecordingSurface::Line(int x1, int y1, int x2, int y2, ColourValue colour) {
    journal.add("Line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
                " " + std::to_string(y2) + " " + hex(colour));
}

void RecordingSurface::setBackColor(ColourValue colour) {
    background = colour;
    journal.add("BackColor " + hex(colour));
}
