#pragma once

#include <QString>

// Why the scale that Qt's variables in the environment ask for (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) is not one a screen can show, a window made at it could
// take gigabytes or crash in Qt; empty when each is unset or within range.
QString unusableScaling();
