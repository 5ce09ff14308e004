#include "session/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A private configuration folder, and the messages Qt prints meanwhile.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QDir(config.path()).mkpath(QStringLiteral("morvane"));
        messages.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                             const QString& message) { messages << message; });
    }
    ~PreferencesTest() override { qInstallMessageHandler(previous); }

    QString file() const { return config.filePath(QStringLiteral("morvane/morvane.conf")); }

    void write(const QByteArray& contents) const {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    QTemporaryDir config;
    QtMessageHandler previous = nullptr;
    static inline QStringList messages;
};

} // namespace

// A garbled file gives the defaults without a word, and is replaced by one that holds the
// program's keys alone the next time a choice is kept.
TEST_F(PreferencesTest, AGarbledFileGivesTheDefaultsQuietlyAndIsReplacedByTheProgramsKeys) {
    QByteArray junk = "[view]\nzoom=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x01x)\n[walk]\nspeed=warp\n"
                      "[files]\nsaveFolder=@Variant(\\0\\0\\0\\x10)\n";
    for (int i = 0; i < 20000; ++i)
        junk += static_cast<char>(i * 7919 % 251 + 1);
    junk += "\n[other]\nkey=value\n";
    write(junk);
    {
        Preferences kept;
        EXPECT_EQ(kept.zoom(), 1);
        EXPECT_FALSE(kept.speed());
        EXPECT_TRUE(kept.saveFolder().isEmpty());
        kept.setSpeed(200);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    QSettings written(file(), QSettings::IniFormat);
    EXPECT_EQ(written.allKeys().join(QLatin1Char(' ')).toStdString(), "walk/speed");
    EXPECT_LT(QFileInfo(file()).size(), 100);
    EXPECT_EQ(Preferences().speed(), 200);
}

// In place of the file, a pipe, or a link to one, is neither read, which would wait for a
// writer for ever, nor replaced by a file when a choice is kept.
TEST_F(PreferencesTest, APipeOrALinkToOneIsNeitherReadNorReplaced) {
    const QString pipe = config.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const bool linked : {false, true}) {
        QFile::remove(file());
        if (linked)
            ASSERT_TRUE(QFile::link(pipe, file()));
        else
            ASSERT_EQ(mkfifo(file().toLocal8Bit().constData(), 0600), 0);
        Preferences kept;
        EXPECT_EQ(kept.zoom(), 1);
        kept.setZoom(3);
        kept.setSaveFolder(config.path());
        EXPECT_EQ(kept.zoom(), 1) << "nothing is kept without a file";
        const QFileInfo left(file());
        EXPECT_EQ(left.isSymLink(), linked);
        struct stat status {};
        ASSERT_EQ(stat(file().toLocal8Bit().constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    }
}

// A link that leads round in a loop, or to nothing, stays as it was: keeping a choice through it
// would replace it with a file.
TEST_F(PreferencesTest, ALinkInALoopOrToNothingIsNotReplaced) {
    for (const QString& target : {QStringLiteral("morvane.conf"), QStringLiteral("nowhere/x")}) {
        QFile::remove(file());
        ASSERT_TRUE(QFile::link(target, file()));
        Preferences kept;
        kept.setZoom(3);
        EXPECT_EQ(kept.zoom(), 1) << "nothing is kept through a link to " << target.toStdString();
        EXPECT_TRUE(QFileInfo(file()).isSymLink())
            << "the link to " << target.toStdString() << " was replaced";
        EXPECT_EQ(QFileInfo(file()).symLinkTarget(),
                  QFileInfo(file()).absoluteDir().filePath(target));
    }
}

// What is kept is read back on the next run; a value out of range gives the default.
TEST_F(PreferencesTest, ChoicesAreKeptForTheNextRun) {
    {
        Preferences first;
        first.setZoom(4);
        first.setSpeed(20);
        first.setSaveFolder(config.path());
    }
    Preferences next;
    EXPECT_EQ(next.zoom(), 4);
    EXPECT_EQ(next.speed(), 20);
    EXPECT_EQ(next.saveFolder(), config.path());
    write("[view]\nzoom=9\n");
    EXPECT_EQ(Preferences().zoom(), 1);
}

// A lock file that is not a regular file would hang the program for good: a pipe blocks in
// open, a folder makes the lock retry for ever. The choice is then not kept, the setter says why,
// and the settings are left as they were. A lock that another run holds is waited for a moment
// only.
TEST_F(PreferencesTest, ALockThatIsNotARegularFileOrIsHeldKeepsNothingAndSaysWhy) {
    const QString lock = file() + QStringLiteral(".lock");
    struct Case {
        const char* what;
        std::function<bool()> make;
        QString says;
    };
    const Case cases[] = {
        {"a pipe", [&] { return mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
         lock + QStringLiteral(" is a named pipe (FIFO), not a regular file")},
        {"a folder", [&] { return QDir().mkdir(lock); },
         lock + QStringLiteral(" is a folder, not a regular file")},
        {"a link in a loop", [&] { return QFile::link(lock, lock); },
         lock + QStringLiteral(" is a symbolic link, not a regular file")},
    };
    write("[view]\nzoom=2\n");
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        Preferences kept;
        EXPECT_EQ(kept.setZoom(3).toStdString(), c.says.toStdString()) << c.what;
        EXPECT_EQ(kept.zoom(), 2) << c.what;
        QDir().rmdir(lock);
        QFile::remove(lock);
    }
    QLockFile held(lock);
    ASSERT_TRUE(held.lock());
    EXPECT_EQ(Preferences().setSpeed(20).toStdString(),
              (QStringLiteral("another program holds ") + lock).toStdString());
    EXPECT_FALSE(Preferences().speed());
    held.unlock();
    EXPECT_TRUE(Preferences().setSpeed(20).isEmpty());
    EXPECT_EQ(Preferences().speed(), 20);
    EXPECT_EQ(Preferences().zoom(), 2);
}

// A relative XDG_CONFIG_HOME is ignored, as the XDG rule says: the settings go under ~/.config.
TEST_F(PreferencesTest, ARelativeConfigHomeIsIgnored) {
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Preferences().path(),
              QDir::homePath() + QStringLiteral("/.config/morvane/morvane.conf"));
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(Preferences().path(), file());
}
