#include "design/backgrounds.h"
#include "design/limits.h"
#include "design/options.h"
#include "record/animation_recording.h"
#include "record/encoding/pace.h"
#include "record/gif/gif_animation.h"
#include "record/picture_file.h"
#include "record/target_file.h"
#include "session/walk_session.h"
#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/gif_reader.h"
#include "support/test_clock.h"
#include "support/webp_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr std::int64_t second = 1'000'000'000;

// A recording of the frames the session shows, into a file, as the window makes one.
class SessionRecording {
public:
    SessionRecording(const QString& path, WalkSession& session)
        : session(session)
        , file(path,
               walkCanvas(session.walkState(), session.background(), session.zoom(),
                          session.speed()),
               session.realTime() ? Pace::realTime : Pace::simulated) {
        QObject::connect(&session, &WalkSession::frameShown, &file, [this](const WalkFrame& frame) {
            file.recordFrame(frame.raster.words(), frame.changed, frame.deadlineNs);
        });
    }

    bool start() { return file.start(session.raster().words(), session.now()); }
    bool finish() { return file.finish(session.raster().words(), session.now()); }
    bool running() const { return file.running(); }
    const QString& problem() const { return file.problem(); }

    WalkSession& session;
    AnimationRecording file;
};

// A session on a clock the test moves, whose walk repeats itself from run to run, with a folder
// to record into and no window.
class RecordingTest : public ::testing::Test {
protected:
    RecordingTest() {
        clock.takeOver();
        session.startUp();
    }

    // Moves the clock on by this much, a millisecond at a time, running the loop's turns as its
    // timer would.
    void advance(std::int64_t ns) {
        const std::int64_t end = clock.now + ns;
        while (clock.now < end) {
            clock.now += 1'000'000;
            if (session.running()) session.runTurn();
        }
    }

    std::vector<std::uint32_t> surface() {
        return {session.raster().words(),
                session.raster().words() + Raster::width * Raster::height};
    }

    TestClock clock;
    WalkSession session{[this] { return clock.read(); }, 3};
    QTemporaryDir folder;
};

} // namespace

// At Crawl every pass is shown: ten seconds make a small file, which lasts ten seconds and ends
// on the picture at Stop.
TEST_F(RecordingTest, TenSecondsOfDotsAtCrawlMakeASmallFile) {
    session.setSpeed(20);
    SessionRecording recording(folder.filePath("crawl.gif"), session);
    ASSERT_TRUE(recording.start()) << recording.problem().toStdString();
    session.setRunning(true);
    advance(10 * second);
    session.setRunning(false);
    ASSERT_TRUE(recording.finish()) << recording.problem().toStdString();
    const auto bytes = contentsOf(folder.filePath("crawl.gif"));
    EXPECT_GT(bytes.size(), 0u);
    EXPECT_LT(bytes.size(), 20'000u);
    GifReader gif(bytes);
    ASSERT_NE(gif.gif(), nullptr);
    // 20 passes a second, each shown: only a pass that changed nothing adds no frame.
    EXPECT_GT(gif.frames(), 150);
    EXPECT_NEAR(gif.totalDelay(), 1000, 1);
    EXPECT_EQ(gif.replayed(), surface());
}

// Ten minutes end the recording by itself, with its file whole: ten minutes, and the frame under
// way when they were up.
TEST_F(RecordingTest, TenMinutesEndTheRecordingWithTheFileKept) {
    session.setSpeed(20);
    session.setRunning(true);
    SessionRecording recording(folder.filePath("long.webp"), session);
    std::vector<bool> stops;
    QObject::connect(&recording.file, &AnimationRecording::stoppedByItself,
                     [&](bool complete) { stops.push_back(complete); });
    ASSERT_TRUE(recording.start());
    advance(longestRecordingNs - second);
    EXPECT_TRUE(recording.running());
    advance(2 * second);
    EXPECT_FALSE(recording.running());
    EXPECT_EQ(stops, std::vector{true});
    EXPECT_EQ(recording.file.recorder().limitReached(), WalkRecorder::Limit::length);
    EXPECT_EQ(recording.file.recorder().limitSaid("long.webp"),
              "Recording stopped at its limit of ten minutes; the animation of 10:00 is saved in "
              "\u201clong.webp\u201d.");
    EXPECT_TRUE(recording.finish()) << "a finished recording is finished again";
    WebpReader webp(contentsOf(folder.filePath("long.webp")));
    ASSERT_TRUE(webp.valid());
    EXPECT_GE(webp.endOf(webp.frames() - 1), 600'000);
    EXPECT_LE(webp.endOf(webp.frames() - 1), 600'050);
}

// A recording at a zoom shows each surface pixel as an exact block, in either format, and ends
// on the picture at Stop.
TEST_F(RecordingTest, ARecordingAtAZoomIsThePictureInExactBlocks) {
    session.setSpeed(200);
    session.setZoom(2);
    for (const char* name : {"zoomed.gif", "zoomed.webp"}) {
        SessionRecording recording(folder.filePath(name), session);
        ASSERT_TRUE(recording.start()) << name;
        session.setRunning(true);
        advance(2 * second);
        session.setRunning(false);
        ASSERT_TRUE(recording.finish()) << name;
        const QImage expected = pictureOf(session.raster(), 2);
        const auto* words = reinterpret_cast<const std::uint32_t*>(expected.constBits());
        const std::vector<std::uint32_t> blocks(words, words + 640 * 400);
        const auto bytes = contentsOf(folder.filePath(name));
        if (std::string(name).ends_with(".gif")) {
            GifReader gif(bytes);
            ASSERT_NE(gif.gif(), nullptr) << name;
            EXPECT_EQ(gif.width(), 640);
            EXPECT_EQ(gif.height(), 400);
            EXPECT_EQ(gif.replayed(), blocks) << name;
        } else {
            WebpReader webp(bytes);
            ASSERT_TRUE(webp.valid()) << name;
            EXPECT_EQ(webp.width(), 640);
            EXPECT_EQ(webp.height(), 400);
            EXPECT_GT(webp.frames(), 30);
            EXPECT_EQ(webp.endOf(webp.frames() - 1), 2000);
            EXPECT_EQ(webp.pictureAfter(webp.frames() - 1), blocks) << name;
        }
    }
}

// A player shows a WebP on the surface's background, whichever it is.
TEST_F(RecordingTest, AWebpIsShownOnTheSurfacesBackground) {
    for (const int background : {1, 2, 9}) {
        session.setBackground(background);
        const QString path = folder.filePath(QStringLiteral("on%1.webp").arg(background));
        SessionRecording recording(path, session);
        ASSERT_TRUE(recording.start()) << background;
        advance(second / 2);
        ASSERT_TRUE(recording.finish()) << background;
        const WebpReader webp(contentsOf(path));
        ASSERT_TRUE(webp.valid()) << background;
        EXPECT_EQ(webp.background(), session.raster().words()[0]) << background;
    }
}

// A disk that fills up stops a recording of either format at once with the system's reason,
// leaves nothing and keeps the older file; a name of neither format, or a pipe, starts nothing.
TEST_F(RecordingTest, AFullDiskStopsItWithItsReasonAndABadTargetStartsNothing) {
    const QString pipe = folder.filePath("pipe.gif");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const auto& [name, reason] :
         {std::pair{"pipe.gif", "It is not a regular file"},
          std::pair{"walk.bmp", "Its name does not end in .gif or .webp"},
          std::pair{"missing/walk.webp", "No such file or directory"}}) {
        SessionRecording recording(folder.filePath(name), session);
        EXPECT_FALSE(recording.start()) << name;
        EXPECT_EQ(recording.problem().toStdString(), reason);
    }
    FullDisk disk(folder.filePath("full").toStdString());
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.reason;
    session.setRunning(true);
    for (const char* name : {"walk.gif", "walk.webp"}) {
        const QString path = folder.filePath("full/") + QString::fromLatin1(name);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old animation");
        }
        SessionRecording recording(path, session);
        ASSERT_TRUE(recording.start()) << name;
        for (int i = 0; i < 200 && recording.running(); ++i)
            advance(second / 10);
        EXPECT_FALSE(recording.running()) << name << ": the recording went on on a full disk";
        EXPECT_EQ(recording.problem().toStdString(), "No space left on device") << name;
        EXPECT_FALSE(recording.finish());
        EXPECT_EQ(QDir(folder.filePath("full")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(name)});
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the old animation");
        kept.remove();
    }
}

// On a background outside the marks' colours, which the table holds after them, a frame's codes
// are as wide as its marks and its transparent entry need: the background shows only where
// nothing changed, and no pixel of it widens them.
TEST_F(RecordingTest, TheBackgroundNeverWidensTheCodesOfTheMarksOverIt) {
    const int purple = 8;
    session.choose(*choiceOf(groupOf(Setting::mark), codeOf(Mark::line)));
    session.setBackground(purple);
    session.setSpeed(20);
    SessionRecording recording(folder.filePath("lines.gif"), session);
    ASSERT_TRUE(recording.start()) << recording.problem().toStdString();
    session.setRunning(true);
    advance(10 * second);
    session.setRunning(false);
    ASSERT_TRUE(recording.finish()) << recording.problem().toStdString();
    const auto bytes = contentsOf(folder.filePath("lines.gif"));
    GifReader gif(bytes);
    ASSERT_NE(gif.gif(), nullptr);
    ASSERT_GT(gif.frames(), 150);
    ASSERT_EQ(gif.palette()[16], wordOf(backgroundColour(purple)));
    EXPECT_EQ(gif.largestEntryOf(0), 16);
    for (int frame = 1; frame < gif.frames(); ++frame)
        EXPECT_LT(gif.largestEntryOf(frame), 16) << "frame " << frame;
    EXPECT_EQ(gif.replayed(), surface());
}

// A GIF's screen table holds what the walk's settings show, the marks' colours first and the
// background after them, unless the walk clears to it at every pass or it is one of the marks'
// colours, when it comes first: a small table where the marks take few colours, 16 entries for
// the 16 colours, 32 for a background beside them, and a frame that shows a colour the table
// lacks, after the background changed, brings its own.
TEST_F(RecordingTest, AGifsScreenTableHoldsTheColoursTheSettingsShow) {
    const auto word = [](int background) { return wordOf(backgroundColour(background)); };
    const OptionChoice& qbasic =
        *choiceOf(groupOf(Setting::colours), codeOf(Colours::wholePalette));
    const OptionChoice& bright =
        *choiceOf(groupOf(Setting::colours), codeOf(Colours::whiteAndYellow));
    constexpr std::uint32_t black = 0xFF000000, yellow = 0xFFFFFF00, white = 0xFFFFFFFF;
    struct Case {
        const OptionChoice& colours;
        Refresh refresh;
        int speed;
        int background;
        std::size_t entries;
        std::vector<std::uint32_t> first;
        bool ownTable;
    };
    const Case cases[] = {
        {bright, Refresh::never, 20, 1, 4, {black, yellow, white, word(1)}, true},
        {bright, Refresh::never, 2000, 8, 4, {black, yellow, white, word(8)}, true},
        {bright, Refresh::everyStep, 2000, 8, 4, {word(8), black, yellow, white}, true},
        {qbasic, Refresh::never, 20, 2, 16, {black, 0xFF000080}, false},
        {qbasic, Refresh::never, 20, 1, 16, {word(1), black, 0xFF000080}, true},
        {qbasic, Refresh::onWrap, 20000, 2, 16, {black, 0xFF000080}, false},
        {qbasic, Refresh::never, 200, 8, 32, {black, 0xFF000080}, false},
    };
    int run = 0;
    for (const Case& test : cases) {
        session.choose(test.colours);
        session.setRefresh(test.refresh);
        session.setBackground(test.background);
        session.setSpeed(test.speed);
        const QString path = folder.filePath(QStringLiteral("table%1.gif").arg(run++));
        SessionRecording recording(path, session);
        ASSERT_TRUE(recording.start()) << recording.problem().toStdString();
        session.setRunning(true);
        advance(7 * second);
        session.setBackground(test.background == 1 ? 10 : 1);
        advance(second);
        session.setRunning(false);
        ASSERT_TRUE(recording.finish()) << recording.problem().toStdString();
        GifReader gif(contentsOf(path));
        ASSERT_NE(gif.gif(), nullptr);
        ASSERT_GT(static_cast<std::size_t>(gif.frames()), GifAnimation::framesFittingTheTable);
        const std::vector<std::uint32_t> table = gif.palette();
        EXPECT_EQ(table.size(), test.entries) << "case " << run;
        ASSERT_GE(table.size(), test.first.size());
        EXPECT_TRUE(std::equal(test.first.begin(), test.first.end(), table.begin()))
            << "case " << run;
        EXPECT_EQ(gif.replayed(), surface()) << "case " << run;
        bool ownTable = false;
        for (int frame = 0; frame < gif.frames(); ++frame)
            ownTable = ownTable || gif.hasOwnTable(frame);
        EXPECT_EQ(ownTable, test.ownTable) << "case " << run;
    }
}

// At Slow a frame may hold two dozen marks, so that its changed pixels show all 16 colours: its
// transparent entry is the one past the screen's table of 16, and no frame needs a table of its
// own.
TEST_F(RecordingTest, AFrameShowingEveryColourNeedsNoTableOfItsOwn) {
    session.choose(*choiceOf(groupOf(Setting::mark), codeOf(Mark::line)));
    session.setSpeed(200);
    SessionRecording recording(folder.filePath("slow.gif"), session);
    ASSERT_TRUE(recording.start()) << recording.problem().toStdString();
    session.setRunning(true);
    advance(8 * second);
    session.setRunning(false);
    ASSERT_TRUE(recording.finish()) << recording.problem().toStdString();
    GifReader gif(contentsOf(folder.filePath("slow.gif")));
    ASSERT_NE(gif.gif(), nullptr);
    EXPECT_EQ(gif.palette().size(), 16u);
    bool pastTheTable = false;
    for (int frame = 0; frame < gif.frames(); ++frame) {
        EXPECT_FALSE(gif.hasOwnTable(frame)) << "frame " << frame;
        pastTheTable = pastTheTable || gif.transparentOf(frame) == 16;
    }
    EXPECT_TRUE(pastTheTable) << "no frame showed every colour";
    EXPECT_EQ(gif.replayed(), surface());
}

// A target that became a pipe, a folder or a link while the recording ran is left as it is when
// the recording finishes, and the reason names what it became; one that was a link to a regular
// file at the start is written through, as it was opened.
TEST_F(RecordingTest, ATargetThatChangedWhileItRanIsLeftAsItIs) {
    const QString elsewhere = folder.filePath("elsewhere.gif");
    {
        QFile other(elsewhere);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another file");
    }
    struct Case {
        const char* name;
        std::function<bool(const QString&)> change;
        const char* became;
    };
    const Case cases[] = {
        {"pipe.gif", [](const QString& path) { return mkfifo(QFile::encodeName(path), 0600) == 0; },
         "a named pipe (FIFO)"},
        {"folder.webp", [](const QString& path) { return QDir().mkdir(path); }, "a folder"},
        {"link.gif", [&](const QString& path) { return QFile::link(elsewhere, path); },
         "a symbolic link"},
    };
    session.setRunning(true);
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        SessionRecording recording(path, session);
        ASSERT_TRUE(recording.start()) << c.name;
        advance(second / 4);
        ASSERT_TRUE(c.change(path)) << c.name;
        EXPECT_FALSE(recording.finish()) << c.name;
        EXPECT_EQ(recording.problem().toStdString(),
                  std::string("It became ") + c.became +
                      " while it was written, so it was left as it is and what was written was "
                      "dropped");
        const QFileInfo left(path);
        EXPECT_TRUE(left.isSymLink() || left.isDir() || !left.isFile()) << c.name;
    }
    const std::string untouched = "another file";
    EXPECT_EQ(contentsOf(elsewhere), std::vector<std::uint8_t>(untouched.begin(), untouched.end()));
    const QString link = folder.filePath("kept-link.gif");
    ASSERT_TRUE(QFile::link(elsewhere, link));
    SessionRecording through(link, session);
    ASSERT_TRUE(through.start());
    advance(second / 4);
    ASSERT_TRUE(through.finish()) << through.problem().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_GT(GifReader(contentsOf(elsewhere)).frames(), 0) << "not written through the link";
}

// A picture whose target became a pipe after it was opened is not written over it.
TEST_F(RecordingTest, APictureIsNotWrittenOverATargetThatBecameAPipe) {
    const QString path = folder.filePath("late.png");
    TargetFile target(path);
    ASSERT_TRUE(target.open().isEmpty());
    ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0);
    EXPECT_EQ(writePng(pictureOf(session.raster()), target).toStdString(),
              "It became a named pipe (FIFO) while it was written, so it was left as it is and "
              "what was written was dropped");
    struct stat status {};
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("late.png")});
}
