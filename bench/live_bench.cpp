// Runs the real main window on the display it is given, at a zoom or in full screen, with the
// walk going for a few seconds, and prints one JSON object: passes per second at full speed
// (the best one-second window), repaints per second of the view that shows the walk and the
// intervals between them, the passes per second and the process's CPU at each capped speed,
// the same CPU when the window only repaints one pixel of the surface at the rates of those
// frames (the least a paced frame can cost on this display), and the median time from a button
// press posted while the walk runs to its handler.
// With --record, all of it while recording an animation, how fast the file grows, the share of
// frames the encoder merged because it was behind at each speed, how long Stop takes to finish
// the file, the peak of the process's memory and its memory after Stop.
// With --lines and --refresh, all of it with lines for marks and that refresh mode.
// With --rounds N and --record, only the memory before N recordings of a second and after.
// With --floor-pairs N, each capped speed's CPU over the floor's, measured in N pairs of turns.
//   morvane-live-bench [--seconds N] [--paced-seconds N] [--zoom N] [--full-screen]
//                      [--lines] [--refresh never|always|on-wrap] [--record FILE]
//                      [--rounds N] [--floor-pairs N] [--screenshot FILE]

#include "design/options.h"
#include "design/speeds.h"
#include "record/animation_recording.h"
#include "record/encoding/released_memory.h"
#include "session/walk_session.h"
#include "window/full_screen_view.h"
#include "window/main_window.h"
#include "window/recording_actions.h"
#include "window/surface_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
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

// Notes when each paint of the surface begins.
class PaintTimes final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && recording) times.push_back(Clock::now());
        return false;
    }
    bool recording = false;
    std::vector<Clock::time_point> times;
};

struct Spread {
    double mean = 0, sd = 0, min = 0, max = 0;
};

// Mean, standard deviation, least and greatest of the intervals between the times, in ms.
Spread intervals(const std::vector<Clock::time_point>& times) {
    std::vector<double> ms;
    for (std::size_t i = 1; i < times.size(); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
    Spread spread;
    if (ms.empty()) return spread;
    for (const double v : ms)
        spread.mean += v / static_cast<double>(ms.size());
    for (const double v : ms)
        spread.sd += (v - spread.mean) * (v - spread.mean) / static_cast<double>(ms.size());
    spread.sd = std::sqrt(spread.sd);
    spread.min = *std::min_element(ms.begin(), ms.end());
    spread.max = *std::max_element(ms.begin(), ms.end());
    return spread;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for this long, asleep whenever the window is; QTest::qWait would wake
// every few milliseconds and count its own polling as the program's CPU.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's CPU, in percent of a core, while the widget repaints one of its pixels this many
// times a second and nothing else happens. Each repaint waits for its own deadline, as the loop
// does, so 60 a second is 60 and not one every 16 ms.
double repaintFloorCpu(QWidget& widget, int perSecond, double seconds) {
    QElapsedTimer since;
    since.start();
    qint64 repaints = 0;
    QTimer frames;
    frames.setSingleShot(true);
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, &widget, [&] {
        widget.repaint(0, 0, 1, 1);
        const qint64 next = ++repaints * 1000 / perSecond;
        frames.start(static_cast<int>(std::max<qint64>(next - since.elapsed(), 0)));
    });
    frames.start(0);
    runFor(200);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    runFor(static_cast<int>(seconds * 1000));
    return 100.0 * (cpuSeconds() - cpuBefore) / (static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

// What the recording in progress has done so far; zeros without one.
struct RecordingCount {
    quint64 bytes = 0, frames = 0, merged = 0;
};

RecordingCount countOf(const RecordingActions& recordings) {
    const AnimationRecording* recording = recordings.current();
    if (!recording) return {};
    const WalkRecorder& recorder = recording->recorder();
    return {recorder.bytesWritten(), recorder.framesShown(), recorder.framesMerged()};
}

// The share of the frames shown between the two counts that the encoder merged, in percent.
double mergedPercent(const RecordingCount& before, const RecordingCount& after) {
    const quint64 frames = after.frames - before.frames;
    return frames ? 100.0 * static_cast<double>(after.merged - before.merged) /
                        static_cast<double>(frames)
                  : 0.0;
}

// The process's resident memory now, and at its peak, in MB.
double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1e3;
}

// Records the walk at Full a second at a time, again and again, and prints the process's memory
// before the first recording and after the first and the last Stop: what Stop gives back.
int recordRounds(WalkSession& session, RecordingActions& recordings, const QString& path,
                 int rounds) {
    session.setRunning(true);
    runFor(1000);
    const double before = residentMegabytes();
    double afterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!recordings.recordTo(path)) return 1;
        runFor(1000);
        if (!recordings.stopRecording()) return 1;
        runFor(300);
        if (round == 0) afterFirst = residentMegabytes();
    }
    std::printf("{\"rounds\": %d, \"rss_before_mb\": %.1f, \"rss_after_first_stop_mb\": %.1f, "
                "\"rss_after_last_stop_mb\": %.1f}\n",
                rounds, before, afterFirst, residentMegabytes());
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The CPU at the capped speed over the floor at its frames' rate (one frame a pass, as many as the
// screen shows at the most), measured in turns, so that a slow spell of the machine weighs on both
// alike: the median of the pairs' ratios. The walk is stopped before and after.
double pacedToFloor(WalkSession& session, QPushButton& button, QWidget& shown, const Speed& speed,
                    double seconds, int pairs) {
    const int screenFrames = qRound(shown.screen()->refreshRate());
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        session.setSpeed(speed.passesPerSecond);
        QTest::mouseClick(&button, Qt::LeftButton);
        runFor(200);
        const double cpuBefore = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        runFor(static_cast<int>(seconds * 1000));
        const double paced =
            (cpuSeconds() - cpuBefore) / (static_cast<double>(timer.nsecsElapsed()) / 1e9);
        QTest::mouseClick(&button, Qt::LeftButton);
        const double floor =
            repaintFloorCpu(shown, std::min(speed.passesPerSecond, screenFrames), seconds) / 100.0;
        ratios.push_back(floor > 0 ? paced / floor : 0.0);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char* argv[]) {
    shareAllocatorArenas();
    QApplication application(argc, argv);
    double seconds = 4.0;
    double pacedSeconds = 3.0;
    QString screenshot;
    int zoom = 1;
    int rounds = 0;
    int floorPairs = 0;
    QString recordTo;
    bool fullScreen = false;
    const QStringList arguments = application.arguments();
    fullScreen = arguments.contains(QLatin1String("--full-screen"));
    std::vector<const OptionChoice*> options;
    if (arguments.contains(QLatin1String("--lines"))) options.push_back(&linesChoice);
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--seconds")) seconds = arguments[i + 1].toDouble();
        if (arguments[i] == QLatin1String("--paced-seconds"))
            pacedSeconds = arguments[i + 1].toDouble();
        if (arguments[i] == QLatin1String("--screenshot")) screenshot = arguments[i + 1];
        if (arguments[i] == QLatin1String("--zoom")) zoom = arguments[i + 1].toInt();
        if (arguments[i] == QLatin1String("--record")) recordTo = arguments[i + 1];
        if (arguments[i] == QLatin1String("--rounds")) rounds = arguments[i + 1].toInt();
        if (arguments[i] == QLatin1String("--floor-pairs")) floorPairs = arguments[i + 1].toInt();
        if (arguments[i] == QLatin1String("--refresh"))
            for (const OptionChoice& refresh : refreshGroup.choices)
                if (arguments[i + 1] == QLatin1String(refresh.key)) options.push_back(&refresh);
    }

    WalkSession session;
    MainWindow window(session);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QPushButton& button = window.toggleButton();
    session.setZoom(zoom);
    for (const OptionChoice* option : options)
        session.choose(*option);
    // The view that shows the frames: the window's surface, or the full-screen view.
    QWidget* shown = &window.surface();
    if (fullScreen) {
        window.setFullScreen(true);
        shown = &window.fullScreenView();
        if (!QTest::qWaitForWindowExposed(shown)) return 1;
    }

    RecordingActions& recordings = window.recordingActions();
    if (rounds > 0 && !recordTo.isEmpty())
        return recordRounds(session, recordings, recordTo, rounds);
    if (!recordTo.isEmpty() && !recordings.recordTo(recordTo)) return 1;
    PaintTimes paints;
    shown->installEventFilter(&paints);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::qWait(300);
    QElapsedTimer elapsed;
    elapsed.start();
    const RecordingCount fullBefore = countOf(recordings);
    paints.recording = true;
    // The best of one-second windows, as the engine benchmark reports the best of its runs.
    double passesPerSecond = 0;
    const int windows = std::max(1, static_cast<int>(seconds));
    for (int i = 0; i < windows; ++i) {
        const quint64 before = session.passCount();
        QElapsedTimer second;
        second.start();
        runFor(static_cast<int>(seconds * 1000) / windows);
        passesPerSecond =
            std::max(passesPerSecond, static_cast<double>(session.passCount() - before) /
                                          (static_cast<double>(second.nsecsElapsed()) / 1e9));
    }
    paints.recording = false;
    const double runSeconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    const RecordingCount fullAfter = countOf(recordings);
    const double fullPeakMegabytes = peakResidentMegabytes();
    const double fullBytesPerSecond =
        static_cast<double>(fullAfter.bytes - fullBefore.bytes) / runSeconds;
    std::string merged =
        std::string("\"Full\": ") + std::to_string(mergedPercent(fullBefore, fullAfter));
    const double framesPerSecond = static_cast<double>(paints.times.size()) / runSeconds;
    const Spread frames = intervals(paints.times);
    if (!screenshot.isEmpty()) window.screen()->grabWindow(window.winId()).save(screenshot);

    // Each capped speed in turn, chosen while the walk runs.
    std::string paced;
    std::string pacedCpu;
    double crawlBytesPerSecond = 0;
    for (const Speed& speed : speeds) {
        if (speed.passesPerSecond == 0) continue;
        session.setSpeed(speed.passesPerSecond);
        runFor(200);
        const quint64 before = session.passCount();
        const double cpuBefore = cpuSeconds();
        const RecordingCount recordedBefore = countOf(recordings);
        QElapsedTimer timer;
        timer.start();
        runFor(static_cast<int>(pacedSeconds * 1000));
        const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const double rate = static_cast<double>(session.passCount() - before) / wall;
        const double cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / wall;
        const RecordingCount recordedAfter = countOf(recordings);
        if (speed.passesPerSecond == speeds.back().passesPerSecond)
            crawlBytesPerSecond =
                static_cast<double>(recordedAfter.bytes - recordedBefore.bytes) / wall;
        merged += std::string(", \"") + speed.caption +
                  "\": " + std::to_string(mergedPercent(recordedBefore, recordedAfter));
        const std::string separator = paced.empty() ? "" : ", ";
        paced += separator + "\"" + speed.caption +
                 "\": " + std::to_string(static_cast<long>(std::lround(rate)));
        char cpu[32];
        std::snprintf(cpu, sizeof cpu, "%.2f", cpuPercent);
        pacedCpu += separator + "\"" + speed.caption + "\": " + cpu;
    }
    session.setSpeed(fullSpeed);

    // The floor under those figures: the walk stopped, one pixel repainted per frame.
    QTest::mouseClick(&button, Qt::LeftButton);
    const double floorEveryFrame = repaintFloorCpu(*shown, 60, pacedSeconds);
    const double floorEveryThird = repaintFloorCpu(*shown, 20, pacedSeconds);
    std::string toFloor;
    for (const Speed& speed : speeds) {
        if (speed.passesPerSecond == 0 || floorPairs == 0) continue;
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%s\"%s\": %.2f", toFloor.empty() ? "" : ", ",
                      speed.caption,
                      pacedToFloor(session, button, *shown, speed, pacedSeconds, floorPairs));
        toFloor += ratio;
    }
    session.setSpeed(fullSpeed);
    QTest::mouseClick(&button, Qt::LeftButton);

    // Each measured press stops the walk; an unmeasured one starts it again.
    Presser presser(button);
    std::vector<double> latencies;
    QObject::connect(&button, &QPushButton::clicked, &window, [&] {
        const double ms = presser.handled();
        if (!session.running()) latencies.push_back(ms);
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
    // A recording that its limit ended on the way leaves counts of nothing to subtract from.
    const bool endedEarly = !recordTo.isEmpty() && !recordings.isRecording();
    QElapsedTimer stopping;
    stopping.start();
    if (recordings.isRecording() && !recordings.stopRecording()) return 1;
    const double stopMs = static_cast<double>(stopping.nsecsElapsed()) / 1e6;
    const double peakMegabytes = peakResidentMegabytes();
    QTest::qWait(500);
    const double afterStopMegabytes = residentMegabytes();
    window.close();

    std::string recorded;
    char figures[512];
    if (endedEarly) {
        std::fprintf(stderr, "morvane-live-bench: the recording stopped by itself before the end; "
                             "only its memory is reported\n");
        std::snprintf(figures, sizeof figures,
                      ", \"recording_ended_early\": true, \"full_peak_rss_mb\": %.1f, "
                      "\"peak_rss_mb\": %.1f, \"rss_after_stop_mb\": %.1f",
                      fullPeakMegabytes, peakMegabytes, afterStopMegabytes);
        recorded = figures;
    } else if (!recordTo.isEmpty()) {
        std::snprintf(
            figures, sizeof figures,
            ", \"recorded_full_bytes_per_s\": %.0f, \"recorded_merged_percent\": {%s}, "
            "\"recorded_crawl_bytes_per_s\": %.0f, \"record_stop_ms\": %.1f, "
            "\"full_peak_rss_mb\": %.1f, \"peak_rss_mb\": %.1f, \"rss_after_stop_mb\": %.1f",
            fullBytesPerSecond, merged.c_str(), crawlBytesPerSecond, stopMs, fullPeakMegabytes,
            peakMegabytes, afterStopMegabytes);
        recorded = figures;
    }
    std::printf("{\"live_passes_per_s\": %.0f, \"frames_per_s\": %.1f, "
                "\"frame_interval_ms\": {\"mean\": %.2f, \"sd\": %.2f, \"min\": %.2f, "
                "\"max\": %.2f}, \"refresh_hz\": %.1f, \"paced_passes_per_s\": {%s}, "
                "\"paced_cpu_percent\": {%s}, "
                "\"repaint_floor_cpu_percent\": {\"60\": %.2f, \"20\": %.2f}, "
                "\"paced_to_floor\": {%s}, "
                "\"press_latency_ms\": %.2f, \"presses_measured\": %zu%s}\n",
                passesPerSecond, framesPerSecond, frames.mean, frames.sd, frames.min, frames.max,
                window.screen()->refreshRate(), paced.c_str(), pacedCpu.c_str(), floorEveryFrame,
                floorEveryThird, toFloor.c_str(), median(latencies), latencies.size(),
                recorded.c_str());
    return 0;
}
