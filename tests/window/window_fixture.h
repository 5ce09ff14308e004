#pragma once

#include "session/walk_loop.h"
#include "session/walk_session.h"
#include "support/test_clock.h"
#include "walk/frame_schedule.h"
#include "window/main_window.h"
#include "window/surface_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>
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
    // The session's raster, for a test to paint pixels of its choosing and check what the views
    // show of them; the program itself paints it only through the walk.
    Raster& raster() { return const_cast<Raster&>(session.raster()); }

    void press() { QTest::mouseClick(&find<QPushButton>("Command1"), Qt::LeftButton); }

    // Lets the walk run until it has made at least this many more passes.
    void runPasses(quint64 count) {
        const quint64 target = passCount() + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return passCount() >= target; }, 5000));
    }

    // Takes the loop's clock over, before the walk starts, so that time passes only by advance().
    void takeOverClock() { clock.takeOver(); }

    // Moves the taken-over clock on by this much, a millisecond at a time, running the loop's
    // turns as its timer would.
    void advance(std::int64_t ns) {
        const std::int64_t end = clock.now + ns;
        while (clock.now < end) {
            clock.now += 1'000'000;
            if (session.running()) session.runTurn();
        }
    }

    // The visible top-level window of that name and type, within three seconds.
    template <typename T> T* waitForTopLevel(const char* name) {
        T* found = nullptr;
        std::ignore = QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                        found = qobject_cast<T*>(widget);
                return found != nullptr;
            },
            3000);
        return found;
    }

    // The visible message box of that name, checked to name what failed and to say why; null
    // (and a failure) when none comes up.
    QMessageBox* failureMessage(const char* name, const QString& naming) {
        auto* message = waitForTopLevel<QMessageBox>(name);
        if (!message) {
            ADD_FAILURE() << "no " << name;
            return nullptr;
        }
        EXPECT_TRUE(message->text().contains(naming)) << message->text().toStdString();
        EXPECT_FALSE(message->informativeText().isEmpty());
        return message;
    }

    // Writes a file, as a program before this one left it.
    static void writeFile(const QString& path, const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(contents);
    }

    // The folder holds this one file, hidden ones counted, with these contents.
    static void expectOnlyFile(const QString& folder, const QString& name,
                               const QByteArray& contents) {
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), contents);
    }

    std::vector<std::uint32_t> snapshot() {
        const Raster& pixels = raster();
        return {pixels.words(), pixels.words() + Raster::width * Raster::height};
    }

    // How many passes the walk has run since the window opened.
    quint64 passCount() { return session.passCount(); }

    TestClock clock;
    WalkSession session{[this] { return clock.read(); }};
    const WalkState& state = session.walkState();
    MainWindow window{session};
};
