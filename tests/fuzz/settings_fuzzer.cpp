// Any settings file, as the bytes of the file the program keeps its choices in: it is read without
// a crash or a word on the terminal, every value it gives is one the program could have chosen,
// and keeping a choice then leaves a file that reads it back.
#include "design/speeds.h"
#include "design/zoom.h"
#include "fuzz/fuzz_check.h"
#include "session/preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

bool spoke = false;

void noteMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "Qt said: %s\n", qPrintable(message));
    spoke = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir config;
    static const bool ready = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qInstallMessageHandler(noteMessage);
        return QDir(config.path()).mkpath(QStringLiteral("morvane"));
    }();
    FUZZ_CHECK(ready);
    {
        QFile file(config.filePath(QStringLiteral("morvane/morvane.conf")));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    spoke = false;
    Preferences kept;
    FUZZ_CHECK(kept.zoom() >= smallestZoom && kept.zoom() <= largestZoom);
    if (const auto speed = kept.speed()) FUZZ_CHECK(speedOf(*speed) != nullptr);
    const QString folder = kept.saveFolder();
    FUZZ_CHECK(folder.isEmpty() || QDir(folder).exists());
    FUZZ_CHECK(!spoke);
    kept.setZoom(3);
    FUZZ_CHECK(Preferences().zoom() == 3);
    FUZZ_CHECK(!spoke);
    return 0;
}
