/*
 * Records the window into files in a temporary folder and checks the result from outside: the GIF
 * is read back and replayed, and its last picture compared with the raster. The clock is taken
 * over before each test begins, so the length of a recording is exactly the sum of the advance()
 * calls made during it. Failures and the time limit are checked through the message box they
 * raise, which is accepted before the test goes on. The walk itself must keep running through the
 * end of a recording, whatever ended it.
 */
#include "design/limits.h"
#include "design/version.h"
#include "record/animation_recording.h"
#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/gif_reader.h"
#include "window/recording_actions.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <tuple>

namespace {

// In nanoseconds, the unit advance() and longestRecordingNs count in.
constexpr std::int64_t second = 1'000'000'000;

// The window on a clock the test moves, with a folder to record into.
class RecordingTest : public WindowTest {
protected:
    RecordingTest() { takeOverClock(); }
    // A chosen speed is remembered: the next test starts from Full again.
    ~RecordingTest() override { action("mnuSpeedFull").trigger(); }

    RecordingActions& recordings() { return window.recordingActions(); }

    // Copies the words, so that EXPECT_EQ compares the pictures by value. Call it before the clock
    // moves on, as a running walk draws over the raster.
    std::vector<std::uint32_t> surface() {
        return {raster().words(), raster().words() + Raster::width * Raster::height};
    }

    // Deleted with its contents when the fixture goes, before the window in the base class is
    // destroyed.
    QTemporaryDir folder;
};

} // namespace

TEST_F(RecordingTest, RecordsWhatTheWindowShowsAndEndsOnThePictureAtStop) {
    action("mnuSpeedSlow").trigger();
    press();
    // The walk is already under way when recording starts, so the first frame is not the opening
    // grey surface.
    advance(second / 2);
    ASSERT_TRUE(recordings().recordTo(folder.filePath("walk.gif")));
    EXPECT_EQ(action("mnuRecord").text(), "Stop Recording");
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromUtf8(" \u2014 recording 0:00")))
        << window.windowTitle().toStdString();
    advance(3 * second);
    press(); // a stopped walk: time without change
    advance(second);
    press();
    advance(second);
    action("mnuBGColorSetting2").trigger();
    advance(second / 2);
    // The shortcut is sent to the button, so it must work while the keys go to a control and not
    // to the menu.
    QTest::keyClick(&find<QPushButton>("Command1"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(recordings().isRecording());
    EXPECT_EQ(action("mnuRecord").text(), QString::fromUtf8("Record Animation\u2026"));
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Morvane v") + QString::fromLatin1(morvaneVersion));
    EXPECT_TRUE(session.running()) << "the walk waited for the recording";
    press();

    const auto bytes = contentsOf(folder.filePath("walk.gif"));
    ASSERT_FALSE(bytes.empty()) << "no walk.gif";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    GifReader gif(bytes);
    ASSERT_NE(gif.gif(), nullptr);
    EXPECT_TRUE(gif.loops());
    const std::vector<std::uint32_t> colours = gif.palette();
    // More than the 16 palette colours are allowed, up to 32, but each of the 16 must be there
    // exactly.
    EXPECT_LE(colours.size(), 32u);
    for (int index = 0; index < 16; ++index) {
        EXPECT_NE(std::ranges::find(colours, wordOf(paletteColour(index))), colours.end())
            << "palette colour " << index;
    }
    // GIF delays are in hundredths of a second, so no frame may be shorter than 20 ms.
    for (int i = 0; i < gif.frames(); ++i)
        EXPECT_GE(gif.delayOf(i), 2) << "frame " << i;
    // 3 s walking, 1 s stopped, 1 s walking and 0.5 s after the colour change make 5.5 s, or 550
    // hundredths. The stopped second must count although nothing changed in it.
    EXPECT_NEAR(gif.totalDelay(), 550, 2);
    // The clock has not moved since Ctrl+R, so the raster still holds the picture at the end of
    // the recording.
    EXPECT_EQ(gif.replayed(), surface()) << "the last frame is not the picture at Stop";
}

// A folder that cannot be written, or a pipe in place of the file, is said at once with its
// reason; nothing starts, and the pipe stays a pipe.
TEST_F(RecordingTest, AFolderThatCannotBeWrittenOrAPipeIsSaidAtOnceAndNothingStarts) {
    // Nobody reads from this pipe, and an ordinary open for writing would wait for a reader, so
    // the kind of file has to be found out without one.
    ASSERT_EQ(mkfifo(folder.filePath("pipe.webp").toLocal8Bit().constData(), 0600), 0);
    for (const auto& [name, reason] : {std::pair{"missing/walk.gif", "No such file or directory"},
                                       std::pair{"pipe.webp", "It is not a regular file"}}) {
        EXPECT_FALSE(recordings().recordTo(folder.filePath(name)));
        EXPECT_FALSE(recordings().isRecording());
        QMessageBox* message = failureMessage("recordFailedMessage", name);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->informativeText(), reason);
        message->accept();
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
    const QFileInfo pipe(folder.filePath("pipe.webp"));
    // isFile() is true only for a regular file, so a recording put in the pipe's place would fail
    // here.
    EXPECT_TRUE(pipe.exists() && !pipe.isFile()) << "the pipe was replaced";
    EXPECT_EQ(action("mnuRecord").text(), QString::fromUtf8("Record Animation\u2026"));
}

// Either format goes to the disk as it is recorded: a disk that fills up stops the recording at
// once, leaving nothing, and an older file stays as it was.
TEST_F(RecordingTest, AFullDiskStopsTheRecordingLeavesNothingAndKeepsTheOldFile) {
    FullDisk disk(folder.filePath("full").toStdString());
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.reason;
    press();
    for (const char* name : {"walk.gif", "walk.webp"}) {
        const QString path = folder.filePath("full/") + QString::fromLatin1(name);
        writeFile(path, "the old animation");
        ASSERT_TRUE(recordings().recordTo(path));
        // Gives the recording up to 20 seconds of moved time to fill the disk, and leaves the loop
        // as soon as it stops by itself.
        for (int i = 0; i < 200 && recordings().isRecording(); ++i)
            advance(second / 10);
        EXPECT_FALSE(recordings().isRecording()) << "the recording went on on a full disk";
        QMessageBox* message = failureMessage("recordFailedMessage", name);
        ASSERT_NE(message, nullptr) << name;
        EXPECT_EQ(message->informativeText(), "No space left on device") << name;
        message->accept();
        EXPECT_TRUE(session.running());
        expectOnlyFile(folder.filePath("full"), name, "the old animation");
        // The old file has to go before the next format's turn, which expects its own file to be
        // alone in the folder.
        QFile::remove(path);
    }
    press();
}

TEST_F(RecordingTest, ClosingTheWindowFinishesTheRecordingFirst) {
    press();
    ASSERT_TRUE(recordings().recordTo(folder.filePath("closing.gif")));
    advance(second);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(recordings().isRecording());
    // Read straight after close() with no wait between, so the file must be complete by the time
    // the window has closed.
    GifReader gif(contentsOf(folder.filePath("closing.gif")));
    ASSERT_NE(gif.gif(), nullptr);
    EXPECT_EQ(gif.replayed(), surface());
}

TEST_F(RecordingTest, TenMinutesEndTheRecordingWithAMessageThatNamesTheLimit) {
    action("mnuSpeedCrawl").trigger();
    press();
    ASSERT_TRUE(recordings().recordTo(folder.filePath("long.gif")));
    // Stops one second short of the limit, where the recording must still run; the next two
    // seconds carry it one second past.
    advance(longestRecordingNs - second);
    EXPECT_TRUE(recordings().isRecording());
    advance(2 * second);
    EXPECT_FALSE(recordings().isRecording());
    QMessageBox* message = waitForTopLevel<QMessageBox>("recordLimitMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains("long.gif")) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains("limit of ten minutes")) << message->text().toStdString();
    message->accept();
    EXPECT_TRUE(session.running());
    press();
    // Reaching the limit is an ordinary end: the file is kept, unlike after a failure.
    EXPECT_FALSE(contentsOf(folder.filePath("long.gif")).empty()) << "no long.gif";
}

TEST_F(RecordingTest, RecordAnimationComesAfterCopyPictureWithCtrlR) {
    const QList<QAction*> items = find<QMenu>("mnuMorvane").actions();
    const auto copy = std::ranges::find(items, &action("mnuCopyPicture"));
    ASSERT_NE(copy, items.end());
    // Separators are actions too, so being the very next item also means that no separator stands
    // between the two.
    EXPECT_EQ(*(copy + 1), &action("mnuRecord"));
    EXPECT_TRUE(action("mnuRecord").shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+R"))));
}
