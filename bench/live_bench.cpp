// Runs the real main window on the display it is given, with the walk going for a few
// seconds, and prints one JSON object: passes and surface repaints per second, and the median
// time from a button press posted while the walk runs to its handler.
//   morvane-live-bench [--seconds N] [--screenshot FILE]

#include "form1.h"
#include "random_source.h"
#include "surface_view.h"
#include "walk_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Posts a press and a release to the button from another thread, as input arriving while the
// window is busy, and notes when.
class Presser final {
public:
    explicit Presser(QPushButton& button)
        : button(button) {}

    void post() {
        const QPointF centre = QRectF(button.rect()).center();
        const QPointF global = button.mapToGlobal(centre);
        {
            std::lock_guard lock(mutex);
            posted.push_back(Clock::now());
        }
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                &button,
                new QMouseEvent(type, centre, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }

    // Milliseconds since the oldest press not yet handled.
    double handled() {
        std::lock_guard lock(mutex);
        const auto when = posted.at(taken++);
        return std::chrono::duration<double, std::milli>(Clock::now() - when).count();
    }

private:
    QPushButton& button;
    std::mutex mutex;
    std::vector<Clock::time_point> posted;
    std::size_t taken = 0;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    double seconds = 4.0;
    QString screenshot;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--seconds")) seconds = arguments[i + 1].toDouble();
        if (arguments[i] == QLatin1String("--screenshot")) screenshot = arguments[i + 1];
    }

    RandomSource random;
    WalkState state;
    Form1 window(state, random);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    auto& button = *window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto& picture = *window.findChild<SurfaceView*>(QStringLiteral("Picture1"));

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::qWait(300);
    const quint64 passesBefore = window.passCount();
    const quint64 paintsBefore = picture.paintCount();
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::qWait(static_cast<int>(seconds * 1000));
    const double runSeconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    const double passesPerSecond =
        static_cast<double>(window.passCount() - passesBefore) / runSeconds;
    const double framesPerSecond =
        static_cast<double>(picture.paintCount() - paintsBefore) / runSeconds;
    if (!screenshot.isEmpty()) window.screen()->grabWindow(window.winId()).save(screenshot);

    // Each measured press stops the walk; an unmeasured one starts it again.
    Presser presser(button);
    std::vector<double> latencies;
    QObject::connect(&button, &QPushButton::clicked, &window, [&] {
        const double ms = presser.handled();
        if (!state.running) latencies.push_back(ms);
    });
    std::atomic<bool> done = false;
    std::thread input([&] {
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(23 + i % 7));
            presser.post();
        }
        done = true;
    });
    while (!done)
        QTest::qWait(10);
    input.join();
    QTest::qWait(100);
    window.close();

    std::printf("{\"live_passes_per_s\": %.0f, \"frames_per_s\": %.1f, \"press_latency_ms\": %.2f, "
                "\"presses_measured\": %zu}\n",
                passesPerSecond, framesPerSecond, median(latencies), latencies.size());
    return 0;
}
