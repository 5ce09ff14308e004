#pragma once

#include "form1.h"
#include "random_source.h"
#include "surface_view.h"
#include "walk_state.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

// A shown main window with its own walk state and random source.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T> T& find(const char* name) {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        if (!child) ADD_FAILURE() << "no " << name << " in the window";
        return *child;
    }

    QAction& action(const char* name) { return find<QAction>(name); }
    QString text(const char* label) { return find<QLabel>(label).text(); }
    SurfaceView& picture() { return find<SurfaceView>("Picture1"); }
    Raster& raster() { return picture().raster(); }

    void press() { QTest::mouseClick(&find<QPushButton>("Command1"), Qt::LeftButton); }

    // Lets the walk run until it has made at least this many more passes.
    void runPasses(quint64 count) {
        const quint64 target = window.passCount() + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.passCount() >= target; }, 5000));
    }

    std::vector<std::uint32_t> snapshot() {
        const Raster& pixels = raster();
        return {pixels.words(), pixels.words() + Raster::width * Raster::height};
    }

    RandomSource random;
    WalkState state;
    Form1 window{state, random};
};
