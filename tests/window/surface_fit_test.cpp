/*
 * Checks fitSurface against a table of screen sizes and the scale and rectangle expected for each.
 */
#include "window/surface_fit.h"

#include <gtest/gtest.h>

TEST(SurfaceFit, TheLargestWholeScaleThatFitsCentredOnTheScreen) {
    struct Case {
        QSize device;
        int scale;
        QRect surface;
    };
    // For 1024 x 768 the scale is the smaller of 1024 / 320 and 768 / 200, both 3 in whole
    // numbers, leaving margins of 64 / 2 = 32 and 168 / 2 = 84.
    const Case cases[] = {
        {{1024, 768}, 3, {32, 84, 960, 600}},      {{1920, 1080}, 5, {160, 40, 1600, 1000}},
        {{3840, 2160}, 10, {320, 80, 3200, 2000}}, {{320, 200}, 1, {0, 0, 320, 200}},
        {{639, 399}, 1, {159, 99, 320, 200}},      {{640, 400}, 2, {0, 0, 640, 400}},
        {{100, 1000}, 1, {-110, 400, 320, 200}}, // too narrow for 1x: cut off, still centred
    };
    for (const Case& c : cases) {
        const SurfaceFit fit = fitSurface(c.device);
        EXPECT_EQ(fit.scale, c.scale) << c.device.width() << " x " << c.device.height();
        EXPECT_EQ(fit.surface, c.surface) << c.device.width() << " x " << c.device.height();
    }
}
