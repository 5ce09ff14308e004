// About a minute (MORVANE_SOAK_SECONDS, which scripts/soak sets) of seeded random presses, menu
// choices, recordings in both formats started and stopped and pictures saved, on the real window
// under the private X server of xvfb_session.sh, with its window manager, while the walk runs and
// while it stands, then a close while running. The memory is printed every ten seconds; every
// file made decodes, and nothing else is left in their folder.

#include "session/walk_session.h"
#include "support/gif_reader.h"
#include "support/webp_reader.h"
#include "window/main_window.h"
#include "window/picture_actions.h"
#include "window/recording_actions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <thread>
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
    QTemporaryDir files;
    QStringList made;
    qint64 nextReport = 10'000;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        if (startKiB == 0 && clock.elapsed() > 5000) startKiB = residentKiB();
        if (clock.elapsed() > nextReport) {
            std::printf("soak: %lld s, resident %ld KiB\n", clock.elapsed() / 1000, residentKiB());
            nextReport += 10'000;
        }
        const unsigned roll = dice() % 40;
        RecordingActions& recordings = window.recordingActions();
        if (roll == 0 && !recordings.isRecording()) {
            const QString path = files.filePath(
                QStringLiteral("r%1.%2").arg(made.size()).arg(dice() % 2 ? "gif" : "webp"));
            ASSERT_TRUE(recordings.recordTo(path)) << path.toStdString();
            made << path;
        } else if (roll == 1 && recordings.isRecording()) {
            ASSERT_TRUE(recordings.stopRecording());
        } else if (roll == 2) {
            const QString path = files.filePath(QStringLiteral("p%1.png").arg(made.size()));
            ASSERT_TRUE(window.pictureActions().saveTo(path)) << path.toStdString();
            made << path;
        } else if (dice() % 3 == 0) {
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
    if (window.recordingActions().isRecording()) {
        ASSERT_TRUE(window.recordingActions().stopRecording());
    }
    for (const QString& path : made) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray contents = file.readAll();
        const std::vector<std::uint8_t> bytes(contents.begin(), contents.end());
        if (path.endsWith(QLatin1String(".gif")))
            EXPECT_NE(GifReader(bytes).gif(), nullptr) << path.toStdString();
        else if (path.endsWith(QLatin1String(".webp")))
            EXPECT_TRUE(WebpReader(bytes).valid()) << path.toStdString();
        else
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    QStringList left = QDir(files.path()).entryList(QDir::Files);
    for (const QString& path : made)
        left.removeOne(QFileInfo(path).fileName());
    EXPECT_TRUE(left.isEmpty()) << "left behind: " << left.join(QLatin1Char(' ')).toStdString();
    std::printf("soak: %lld files made and decoded\n", static_cast<long long>(made.size()));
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
    // The encoders' threads leave their allocator arenas for the next recording's: glibc keeps up
    // to eight a core, each holding a few MB of what it last held. A leak grows past that.
    const long arenasKiB = 4096L * static_cast<long>(std::thread::hardware_concurrency());
    if (!sanitized && startKiB > 0) {
        EXPECT_LT(endKiB - startKiB, made.isEmpty() ? 2048 : 8192 + arenasKiB);
    }
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qInstallMessageHandler(countWarnings);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
