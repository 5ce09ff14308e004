#pragma once

#include "support/journal.h"
#include "walk/drawing_surface.h"

// A surface that writes each call into a journal as "Cls", "PSet x y #rrggbb",
// "Line x1 y1 x2 y2 #rrggbb" or "BackColor #rrggbb".
class RecordingSurface final : public DrawingSurface {
public:
    explicit RecordingSurface(Journal& journal)
        : journal(journal) {}

    void Cls() override;
    void PSet(int x, int y, ColourValue colour) override;
    void Line(int x1, int y1, int x2, int y2, ColourValue colour) override;
    void setBackColor(ColourValue colour) override;
    ColourValue BackColor() const override { return background; }

    // The "#rrggbb" form the journal uses.
    static std::string hex(ColourValue colour);

private:
    Journal& journal;
    ColourValue background = rgbColour(192, 192, 192);
};
