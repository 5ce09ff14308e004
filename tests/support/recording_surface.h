#pragma once

#include "support/journal.h"
#include "walk/drawing_surface.h"

// A surface that writes each call into a journal as "clear", "dot x y #rrggbb",
// "line x1 y1 x2 y2 #rrggbb" or "background #rrggbb".
class RecordingSurface final : public DrawingSurface {
public:
    explicit RecordingSurface(Journal& journal)
        : journal(journal) {}

    void clear() override;
    void dot(int x, int y, ColourValue colour) override;
    void line(int x1, int y1, int x2, int y2, ColourValue colour) override;
    void setBackground(ColourValue colour) override;
    ColourValue background() const override { return backgroundColour; }

    // The "#rrggbb" form the journal uses.
    static std::string hex(ColourValue colour);

private:
    Journal& journal;
    ColourValue backgroundColour = rgbColour(192, 192, 192);
};
