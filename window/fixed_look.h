#pragma once

#include <QFont>
#include <QPalette>

class QWidget;

// The window's design fixes its look, so it is the same under every desktop theme: drawn by the
// Fusion style, with black text on the design's light grey and fonts of fixed pixel sizes in the
// system's sans-serif family. Scaling for large screens comes from the screen's scale factor.

// Every colour role in every group: light grey surfaces, black text, navy highlight.
QPalette fixedPalette();
// The system's sans-serif family at a size in pixels.
QFont fixedFont(int pixelSize, bool bold = false);
// Gives the widget and everything in it, its menus included, the Fusion style and the fixed
// palette, and the menus the fixed font. Colours of their own are set on widgets after this.
void applyFixedLook(QWidget& root);
// Scales the fonts of the menus under a root given the fixed look by the factor.
void scaleFixedLook(QWidget& root, int factor);
