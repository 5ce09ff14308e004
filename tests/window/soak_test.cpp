// About a minute of seeded random presses and menu choices on the real window under the private
// X server of xvfb_session.sh, with its window manager, while the walk runs and while it stands,
// then a close while running.

#include "session/walk_session.h"
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

int qtWarnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    ++qtWarnings;
    std::fprintf(stderr, "Qt: %s\n", qPrintable(message));
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr bool sanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

} // namespace

TEST(Soak, StaysResponsiveAndLeanUnderRandomUse) {
    const int seconds = qEnvironmentVariableIntValue("MORVANE_SOAK_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("MORVANE_SOAK_SECONDS")
                            : 60;
    WalkSession session;
    MainWindow window(session);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& button = *window.findChild<QPushButton*>(QStringLiteral("Command1"));
    QList<QAction*> choices;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->isCheckable()) choices << action;
    ASSERT_EQ(choices.size(), 23 + 5 + 4 + 1); // the options, the speeds, the zooms, full screen

    QElapsedTimer pressed;
    std::vector<double> latencies;
    QObject::connect(&button, &QPushButton::clicked, &window,
                     [&] { latencies.push_back(pressed.nsecsElapsed() / 1e6); });
    const auto postPress = [&] {
        const QPointF centre = QRectF(button.rect()).center();
        pressed.start();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                &button,
                new QMouseEvent(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    };

    std::mt19937 dice(20261222);
    long startKiB = 0;
    int presses = 0;
    int menuChoices = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        if (startKiB == 0 && clock.elapsed() > 5000) startKiB = residentKiB();
        if (dice() % 3 == 0) {
            const std::size_t before = latencies.size();
            postPress();
            ++presses;
            // However busy the machine, a press is answered; the wait only ends a hang.
            ASSERT_TRUE(QTest::qWaitFor([&] { return latencies.size() > before; }, 60'000))
                << "a press was never answered";
        } else {
            choices[static_cast<qsizetype>(dice() % choices.size())]->trigger();
            ++menuChoices;
        }
        QTest::qWait(static_cast<int>(5 + dice() % 60));
    }
    // The presses answered, before a last click that leaves the walk running, which is not one.
    const std::size_t answered = latencies.size();
    if (!session.running()) button.click();
    ASSERT_TRUE(session.running());
    QTest::qWait(200);
    const long endKiB = residentKiB();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(session.running());
    QTest::qWait(50);

    latencies.resize(answered);
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    const auto slow =
        std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms > 20.0; });
    std::printf(
        "soak: %d s, %d presses, %d menu choices, %llu passes, press latency median %.2f ms"
        " max %.2f ms (%ld over 20 ms), resident %ld KiB after 5 s and %ld KiB at the end\n",
        seconds, presses, menuChoices, static_cast<unsigned long long>(session.passCount()), median,
        latencies.back(), static_cast<long>(slow), startKiB, endKiB);
    EXPECT_EQ(qtWarnings, 0);
    EXPECT_EQ(answered, static_cast<std::size_t>(presses)) << "a press was lost";
    if (!sanitized && startKiB > 0) {
        EXPECT_LT(endKiB - startKiB, 2048);
    }
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qInstallMessageHandler(countWarnings);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
