/*
 * Drives a main window through its menus, keys and save dialog, and checks the speed caps, the
 * saved and copied pictures, failed saves and quitting. The fixture points HOME at a temporary
 * folder, so that the folder a dialog opens in and the files a save leaves behind can be compared
 * exactly. The picture tests compare a file or the clipboard with an image read pixel by pixel
 * from the raster, while the walk stands. The speed tests take over the clock and count the passes
 * while they advance it, in nanoseconds.
 */
#include "support/full_disk.h"
#include "window/picture_actions.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// A separator becomes "|", so one comparison of lists checks both the order of the items and where
// the groups divide. A submenu counts as one item, without its entries.
QStringList namesOf(const QMenu& menu) {
    QStringList names;
    for (const QAction* action : menu.actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

// The window with a private home folder, so that the save dialog opens there.
class SpeedAndPictureTest : public WindowTest {
protected:
    SpeedAndPictureTest() {
        // The members are initialised before this body runs, so savedHome and savedConfig already
        // hold the old values when the variables are overwritten here.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        // A window's shortcuts match only while it is active, so the tests that send Ctrl+S,
        // Ctrl+C or Ctrl+Q depend on this wait.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Runs before the members and the base class are destroyed: the saved values are still there,
    // and the variables no longer name the temporary folder when it is removed.
    ~SpeedAndPictureTest() override {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // Found by type among the window's children and dereferenced at once, so the window must own
    // one.
    PictureActions& pictures() { return *window.findChild<PictureActions*>(); }

    // The raster as an image of exactly its pixels.
    QImage rasterImage() {
        // QImage's equality also compares formats, so what is compared with this image is first
        // converted to Format_RGB32.
        QImage image(Raster::width, Raster::height, QImage::Format_RGB32);
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x) {
                const ColourValue c = raster().pixel(x, y);
                image.setPixelColor(x, y, QColor(redOf(c), greenOf(c), blueOf(c)));
            }
        return image;
    }

    // The walk must stand when this is called: the first press starts it and the second stops it,
    // so the raster stays still while a test compares it.
    void paintSomething() {
        press();
        runPasses(3000);
        press();
        QTest::qWait(20);
    }

    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
};

} // namespace

TEST_F(SpeedAndPictureTest, MorvaneMenuHoldsOptionsThenSpeedThePictureAndQuit) {
    QMenu& top = find<QMenu>("mnuMorvane");
    EXPECT_EQ(namesOf(top),
              (QStringList{"mnuoptions", "mnuSpeed", "mnuZoom", "mnuFullScreen", "|",
                           "mnuSavePicture", "mnuCopyPicture", "mnuRecord", "|", "mnuQuit"}));
    // The one menu holds everything, so the menu bar must not gain a second.
    EXPECT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(find<QMenu>("mnuSpeed").title(), "Speed");
    EXPECT_EQ(action("mnuSavePicture").text(), QString::fromUtf8("Save Picture\u2026"));
    EXPECT_EQ(action("mnuCopyPicture").text(), "Copy Picture");
    EXPECT_EQ(action("mnuQuit").text(), "Quit");
    struct Shortcut {
        const char* item;
        QKeySequence::StandardKey key;
        const char* usual;
    };
    // Both the plain Ctrl key and the platform's own bindings must work. The platform may list
    // several keys for an action or none, and with none only the usual one is demanded.
    for (const auto& [item, key, usual] : {Shortcut{"mnuSavePicture", QKeySequence::Save, "Ctrl+S"},
                                           Shortcut{"mnuCopyPicture", QKeySequence::Copy, "Ctrl+C"},
                                           Shortcut{"mnuQuit", QKeySequence::Quit, "Ctrl+Q"}}) {
        const QList<QKeySequence> shortcuts = action(item).shortcuts();
        EXPECT_TRUE(shortcuts.contains(QKeySequence(QString::fromLatin1(usual)))) << item;
        for (const QKeySequence& platform : QKeySequence::keyBindings(key))
            EXPECT_TRUE(shortcuts.contains(platform)) << item;
    }

    QStringList captions;
    for (const QAction* item : find<QMenu>("mnuSpeed").actions()) {
        captions << item->text();
        EXPECT_TRUE(item->isCheckable());
        // Full is the speed a fresh window starts with, and no other entry may be checked beside
        // it.
        EXPECT_EQ(item->isChecked(), item->text() == "Full");
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    EXPECT_EQ(captions, (QStringList{"Full", "Fast", "Medium", "Slow", "Crawl"}));

    EXPECT_EQ(find<QMenu>("mnuZoom").title(), "Zoom");
    QStringList zooms;
    for (const QAction* item : find<QMenu>("mnuZoom").actions()) {
        zooms << item->objectName() + " " + item->text();
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), item->objectName() == "mnuZoom1");
    }
    EXPECT_EQ(zooms, (QStringList{QString::fromUtf8("mnuZoom1 1\u00d7"),
                                  QString::fromUtf8("mnuZoom2 2\u00d7"),
                                  QString::fromUtf8("mnuZoom3 3\u00d7"),
                                  QString::fromUtf8("mnuZoom4 4\u00d7")}));
    EXPECT_EQ(action("mnuFullScreen").text(), "Full Screen");
    EXPECT_TRUE(action("mnuFullScreen").shortcuts().contains(QKeySequence(Qt::Key_F11)));
}

TEST_F(SpeedAndPictureTest, ASpeedChoiceNeitherStartsNorStopsTheWalkAndSurvivesARestart) {
    action("mnuSpeedCrawl").trigger();
    EXPECT_FALSE(session.running());
    // The clock is still the real one here. Crawl has a pass every 50 ms, so a walk started by the
    // choice would show in the count within these 60 ms.
    QTest::qWait(60);
    EXPECT_EQ(passCount(), 0u);

    takeOverClock();
    press();
    action("mnuSpeedSlow").trigger();
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(action("mnuSpeedSlow").isChecked());
    EXPECT_FALSE(action("mnuSpeedFull").isChecked());
    // Stops and restarts the walk, so the passes counted from here on belong to the new run and
    // show that it kept the chosen speed.
    press();
    press();
    const quint64 before = passCount();
    advance(500'000'000);
    const quint64 passes = passCount() - before;
    press();
    // 200 a second: about 100 in half a second, and never the millions of full speed.
    EXPECT_GE(passes, 20u);
    EXPECT_LE(passes, 130u);
}

// At 20 passes a second every 60 ms hold a pass, and the labels show where it left the walk.
TEST_F(SpeedAndPictureTest, AtCrawlTheLabelsFollowEveryPassAndOnlyAShortTrailIsLeft) {
    takeOverClock();
    action("mnuSpeedCrawl").trigger();
    press();
    const quint64 start = passCount();
    for (int sample = 0; sample < 12; ++sample) {
        const quint64 before = passCount();
        advance(60'000'000);
        EXPECT_GT(passCount(), before) << "sample " << sample;
        EXPECT_EQ(text("Label1"), QString::number(state.x)) << "sample " << sample;
        EXPECT_EQ(text("Label2"), QString::number(state.y)) << "sample " << sample;
    }
    press();
    // Twelve steps of 60 ms make 720 ms, and 720 / 50 is 14.4: 14 passes if the first comes 50 ms
    // after the start, 15 if it comes at the start itself.
    EXPECT_GE(passCount() - start, 14u);
    EXPECT_LE(passCount() - start, 15u);
    int marked = 0;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            marked += raster().pixel(x, y) != raster().background();
    // No marked pixel would mean that passes were counted but nothing was painted. The upper bound
    // is a small part of the 320 x 200 = 64,000 pixels.
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 1000);
}

TEST_F(SpeedAndPictureTest, FullSpeedAfterACapRunsBackToBackAgain) {
    takeOverClock();
    press();
    action("mnuSpeedCrawl").trigger();
    advance(100'000'000);
    action("mnuSpeedFull").trigger();
    // The count starts after the change of speed, with the walk still running. The old cap would
    // allow about 4 passes in the next 200 ms, so more than 20,000 shows that it is gone.
    const quint64 before = passCount();
    advance(200'000'000);
    const quint64 passes = passCount() - before;
    press();
    EXPECT_GT(passes, 20000u);
}

TEST_F(SpeedAndPictureTest, SavedPictureIsTheSurfacePixelForPixel) {
    paintSomething();
    // This setting's background is the orange 255, 128, 0 that the end of the test expects. The
    // diagonal crosses the whole surface, so a shifted or cropped picture would not match.
    action("mnuBGColorSetting9").trigger();
    raster().line(0, 0, 319, 199, paletteColour(12));
    const QString path = home.filePath("walk.png");
    ASSERT_TRUE(pictures().saveTo(path));
    QImage saved(path, "png");
    ASSERT_EQ(saved.size(), QSize(320, 200));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), rasterImage());

    // A second save replaces the file with the picture as it stands then.
    paintSomething();
    ASSERT_TRUE(pictures().saveTo(path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), rasterImage());
    // Only the one name may be listed, so a temporary file left beside it would fail the test.
    // Folders and dot files are not in this list.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"walk.png"});

    // Right after a clear, of many marks or of a few, the picture is the background alone.
    raster().clear();
    // The first clear had thousands of passes to remove, the second has one line and one dot. The
    // picture is saved after both, so a mark that either of them left would show against the plain
    // orange.
    raster().line(10, 190, 300, 5, paletteColour(1));
    raster().dot(160, 100, paletteColour(2));
    raster().clear();
    ASSERT_TRUE(pictures().saveTo(path));
    QImage orange(320, 200, QImage::Format_RGB32);
    orange.fill(QColor(255, 128, 0));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), orange);
}

TEST_F(SpeedAndPictureTest, TheDialogProposesATimedNameInPicturesAndSavesWhatTheUserConfirms) {
    ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
    // The walk runs while the dialog is open, so that the pass count below can show whether the
    // dialog holds up the event loop.
    press();
    QTest::keyClick(&find<QPushButton>("Command1"), Qt::Key_S, Qt::ControlModifier);
    auto* dialog = waitForTopLevel<QFileDialog>("savePictureDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
              QDir(home.filePath("Pictures")).canonicalPath());
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    const QString proposed = QFileInfo(dialog->selectedFiles().front()).fileName();
    // Only the shape of the name is checked, eight digits and then six, since the digits change
    // with the moment of the test.
    EXPECT_TRUE(QRegularExpression("^morvane-\\d{8}-\\d{6}\\.png$").match(proposed).hasMatch())
        << proposed.toStdString();

    const quint64 before = passCount();
    QTest::qWait(100);
    EXPECT_GT(passCount(), before) << "the walk stood still behind the dialog";
    // This is the object name Qt gives the name field of its own dialog. A native dialog has no
    // such child, and the assertion then ends the test before the pointer is used.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Typed without a suffix: the file expected below is confirmed.png, so the dialog has to add
    // it.
    name->setText(QStringLiteral("confirmed"));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    press();
    EXPECT_EQ(QImage(home.filePath("Pictures/confirmed.png")).size(), QSize(320, 200));
}

TEST_F(SpeedAndPictureTest, CancellingTheDialogWritesNothingAndWithoutPicturesItOpensAtHome) {
    action("mnuSavePicture").trigger();
    auto* dialog = waitForTopLevel<QFileDialog>("savePictureDialog");
    ASSERT_NE(dialog, nullptr);
    // No Pictures folder was made in this test, so the dialog has to fall back to the home folder.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());
    dialog->reject();
    QTest::qWait(50);
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SpeedAndPictureTest, TheNextSaveOpensInTheFolderOfTheLastSavedPicture) {
    ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
    ASSERT_TRUE(QDir(home.path()).mkpath("elsewhere"));
    // Saved without the dialog, so the folder must be remembered by the save itself and not by the
    // dialog's choice.
    ASSERT_TRUE(pictures().saveTo(home.filePath("elsewhere/walk.png")));
    action("mnuSavePicture").trigger();
    auto* dialog = waitForTopLevel<QFileDialog>("savePictureDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
              QDir(home.filePath("elsewhere")).canonicalPath());
    dialog->reject();
    QTest::qWait(20);
    // Cancelling the second dialog must leave the remembered folder as it was.
    EXPECT_EQ(session.saveFolder(), QFileInfo(home.filePath("elsewhere")).absoluteFilePath());
}

TEST_F(SpeedAndPictureTest, AFailedSaveNamesTheFileGivesTheReasonAndTheWalkGoesOn) {
    struct Case {
        const char* what;
        QString path;
        QString reason;
    };
    ASSERT_TRUE(QDir(home.path()).mkpath("folder.png"));
    // Opening a pipe for writing blocks while nobody reads from it, so a save that simply opened
    // this path would hang instead of failing.
    ASSERT_EQ(mkfifo(home.filePath("pipe.png").toLocal8Bit().constData(), 0600), 0);
    const Case cases[] = {
        {"a missing folder", home.filePath("missing/walk.png"), "No such file or directory"},
        {"a name that is a folder", home.filePath("folder.png"), "Filename refers to a directory"},
        {"a pipe, which is never replaced", home.filePath("pipe.png"), "It is not a regular file"},
    };
    press();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(pictures().saveTo(c.path));
        auto* message = failureMessage("saveFailedMessage", c.path);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->informativeText(), c.reason);
        const quint64 before = passCount();
        QTest::qWait(60);
        EXPECT_GT(passCount(), before) << "the walk stood still behind the message";
        // Closes the message and lets the event loop run, so that the next case does not find this
        // one still open.
        message->accept();
        QTest::qWait(20);
    }
    EXPECT_TRUE(session.running());
    press();
    // A failed save must not create the missing folder on the way.
    EXPECT_FALSE(QFile::exists(home.filePath("missing")));
    EXPECT_TRUE(QFileInfo(home.filePath("folder.png")).isDir());
    // QDir lists a pipe only when QDir::System is asked for, so pipe.png does not count here and
    // the expected number is zero. A regular file put in its place would make it one.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 0);
    const QFileInfo pipe(home.filePath("pipe.png"));
    EXPECT_TRUE(pipe.exists() && !pipe.isFile()) << "the pipe was replaced";
}

TEST_F(SpeedAndPictureTest, AFullDiskLeavesNeitherTheFileNorAPartOfItAndKeepsTheOldOne) {
    FullDisk disk(home.filePath("full").toStdString());
    // Mounting needs rights that not every machine grants, so the test is skipped there instead of
    // failing.
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.reason;
    // Colour noise does not compress to 16 KiB.
    press();
    runPasses(200000);
    press();
    const QString old = home.filePath("full/old.png");
    writeFile(old, "the old picture");
    EXPECT_FALSE(pictures().saveTo(home.filePath("full/new.png")));
    // Saving over an existing file is the harder case: writing straight into it would destroy the
    // old picture before the lack of space was noticed.
    EXPECT_FALSE(pictures().saveTo(old));
    // Both saves fail for the same reason, so the text is right whichever of them this message
    // belongs to.
    auto* message = waitForTopLevel<QMessageBox>("saveFailedMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->informativeText(), "No space left on device");
    message->accept();
    expectOnlyFile(home.filePath("full"), "old.png", "the old picture");
}

TEST_F(SpeedAndPictureTest, CopyPutsTheSurfaceOnTheClipboard) {
    paintSomething();
    QTest::keyClick(&find<QPushButton>("Command1"), Qt::Key_C, Qt::ControlModifier);
    // Read back in the process that put it there, so this checks the image handed to the clipboard
    // and not its transfer to another program.
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(320, 200));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), rasterImage());
}

TEST_F(SpeedAndPictureTest, QuitFromTheKeyboardClosesTheRunningWindow) {
    press();
    runPasses(100);
    QTest::keyClick(&find<QPushButton>("Command1"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(session.running());
    // The window is hidden but not yet destroyed. A count that still rose during the wait would
    // mean that the walk went on without it.
    const quint64 passes = passCount();
    QTest::qWait(60);
    EXPECT_EQ(passCount(), passes);
}
