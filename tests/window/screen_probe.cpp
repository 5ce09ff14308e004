// Reads a window back from the X server, as a user would see it, a number of times:
//   screen_probe WINDOW_ID SAMPLES INTERVAL_MS
// prints one line a sample: how many pixels of the drawing surface differ from its grey, and a
// digest of the bottom 32 rows, where the button and the labels are. The client area is the
// window's bottom 335 x 248 pixels, below the menu bar, and the surface stands at 8, 8 in it.
//   screen_probe colours WINDOW_ID [X Y WIDTH HEIGHT]
// prints the colours of the window (or of the rectangle in it), one "#rrggbb count" a line,
// most frequent first.

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

int printColours(WId window, const QStringList& area) {
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
        QImage::Format_RGB32);
    if (shot.isNull()) return 1;
    if (area.size() == 4)
        shot = shot.copy(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
    std::map<QRgb, long> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y) & 0xFFFFFF];
    std::vector<std::pair<QRgb, long>> sorted(counts.begin(), counts.end());
    std::ranges::sort(sorted, [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [colour, count] : sorted)
        std::printf("#%06x %ld\n", colour, count);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("colours"))
        return printColours(arguments[2].toULongLong(nullptr, 0), arguments.mid(3));
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_probe WINDOW_ID SAMPLES INTERVAL_MS\n");
        return 2;
    }
    const WId window = QByteArray(argv[1]).toULongLong(nullptr, 0);
    const int samples = QByteArray(argv[2]).toInt();
    const int interval = QByteArray(argv[3]).toInt();
    const QColor grey(192, 192, 192);
    for (int i = 0; i < samples; ++i) {
        if (i > 0) QThread::msleep(static_cast<unsigned long>(interval));
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
                QImage::Format_RGB32);
        if (shot.isNull()) return 1;
        const int surfaceTop = shot.height() - 248 + 8;
        long other = 0;
        for (int y = surfaceTop; y < surfaceTop + 200; ++y)
            for (int x = 8; x < 8 + 320; ++x)
                other += shot.pixelColor(x, y) != grey;
        const QImage bottom = shot.copy(0, shot.height() - 32, shot.width(), 32);
        const QByteArray digest = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(bottom.constBits()), bottom.sizeInBytes()),
            QCryptographicHash::Md5);
        std::printf("%ld %s\n", other, digest.toHex().left(12).constData());
        std::fflush(stdout);
    }
    return 0;
}
