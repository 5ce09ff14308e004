#include "window/position_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// The walk's positions run 0 to 320, so every size is kept, and at zoom 1 every picture; past
// this many bytes of pictures the label starts again with none.
constexpr std::size_t keptHints = 1024;
constexpr qsizetype keptPictureBytes = 4 << 20;
constexpr double metresPerInch = 0.0254;
constexpr qsizetype bytesPerPixel = 4; // the pictures' RGB32

} // namespace

PositionLabel::PositionLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitText();
}

void PositionLabel::showText(const QString& shown) {
    if (shown == text()) return;
    if (!expectedMeasured) measureExpected();
    setText(shown);
    fitText();
}

void PositionLabel::expectTexts(QStringList texts) {
    expected = std::move(texts);
    measureExpected();
}

// Sizes measured at another device pixel ratio (the label moved to another screen) are dropped.
void PositionLabel::fitText() {
    if (devicePixelRatioF() != hintsRatio) {
        hints.clear();
        expectedMeasured = false;
        hintsRatio = devicePixelRatioF();
    }
    auto known = hints.find(text());
    if (known == hints.end()) {
        measure({text()});
        known = hints.find(text());
    }
    setFixedSize(known->second.size);
}

void PositionLabel::measureExpected() {
    expectedMeasured = true;
    measure(expected);
    if (!drawsFromPictures(devicePixelRatioF())) return;
    for (const QString& text : std::as_const(expected)) {
        const auto known = hints.find(text);
        if (known == hints.end() || pictures.contains(text)) continue;
        const QSize size = known->second.size;
        const QSize pixels = (QSizeF(size) * devicePixelRatioF()).toSize();
        if (pictureBytes + qsizetype(pixels.width()) * pixels.height() * bytesPerPixel >
            keptPictureBytes)
            return;
        keepPicture(text, drawText(text, size));
    }
}

// The texts are measured by a hidden QLabel of the same look, as this one's own size for a text
// never goes below its fixed size, and lifting that would ask for a layout at every text. A name
// of its own keeps its texts from being announced.
void PositionLabel::measure(const QStringList& texts) {
    QLabel twin(this);
    twin.setAccessibleName(QStringLiteral("measure"));
    twin.setStyle(style());
    twin.setFont(font());
    twin.setLayoutDirection(layoutDirection());
    twin.setTextFormat(textFormat());
    twin.setAlignment(alignment());
    twin.setWordWrap(wordWrap());
    twin.setIndent(indent());
    twin.setMargin(margin());
    twin.setFrameStyle(frameStyle());
    twin.setLineWidth(lineWidth());
    twin.setMidLineWidth(midLineWidth());
    twin.setContentsMargins(contentsMargins());
    for (const QString& text : texts) {
        if (hints.contains(text)) continue;
        if (hints.size() >= keptHints) hints.clear();
        twin.setText(text);
        hints.emplace(text, Hints{twin.sizeHint(), twin.minimumSizeHint()});
    }
}

const PositionLabel::Hints* PositionLabel::hintsOf(const QString& text) const {
    const auto known = hints.find(text);
    return known == hints.end() || devicePixelRatioF() != hintsRatio ? nullptr : &known->second;
}

QSize PositionLabel::sizeHint() const {
    const Hints* known = hintsOf(text());
    return known ? known->size : QLabel::sizeHint();
}

QSize PositionLabel::minimumSizeHint() const {
    const Hints* known = hintsOf(text());
    return known ? known->minimum : QLabel::minimumSizeHint();
}

// At a fractional device pixel ratio a label's device pixels depend on where it stands, so
// there it is drawn afresh, on its own background as it is opaque.
bool PositionLabel::drawsFromPictures(double ratio) const {
    return ratio == std::floor(ratio) && frameWidth() == 0 && margin() == 0 && indent() <= 0;
}

void PositionLabel::paintEvent(QPaintEvent* event) {
    const double ratio = devicePixelRatioF();
    if (!drawsFromPictures(ratio)) {
        QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
        QLabel::paintEvent(event);
        return;
    }
    const QImage& picture = pictureOfText(ratio);
    QPainter(this).drawImage(QPoint(0, 0), picture);
}

// The label's font and palette, which a painter otherwise takes at its start, are only for
// drawing a text afresh.
void PositionLabel::initPainter(QPainter* painter) const {
    if (!drawsFromPictures(devicePixelRatioF())) QLabel::initPainter(painter);
}

const QImage& PositionLabel::pictureOfText(double ratio) {
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (const auto known = pictures.find(text()); known != pictures.end()) {
        if (known->second.size() == pixels && known->second.devicePixelRatio() == ratio)
            return known->second;
        pictureBytes -= known->second.sizeInBytes();
        pictures.erase(known);
    }
    if (pictureBytes >= keptPictureBytes) forgetPictures();
    return keepPicture(text(), drawText(text(), size()));
}

// Drawn as QLabel draws a plain text with no frame, margin or indent: the style's item text in
// the whole rectangle, on the label's own background.
QImage PositionLabel::drawText(const QString& text, QSize size) const {
    const double ratio = devicePixelRatioF();
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // The label's own resolution, for fonts sized in points.
    picture.setDotsPerMeterX(qRound(logicalDpiX() / metresPerInch));
    picture.setDotsPerMeterY(qRound(logicalDpiY() / metresPerInch));
    picture.fill(palette().color(backgroundRole()));
    QPainter painter(&picture);
    painter.setFont(font());
    const int heading =
        layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft;
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | heading;
    style()->drawItemText(&painter, QRect(QPoint(0, 0), size), flags, palette(), isEnabled(), text,
                          foregroundRole());
    painter.end();
    return picture;
}

const QImage& PositionLabel::keepPicture(const QString& text, QImage picture) {
    pictureBytes += picture.sizeInBytes();
    return pictures.emplace(text, std::move(picture)).first->second;
}

// A new look is measured and drawn afresh.
void PositionLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        forget();
        fitText();
        break;
    default:
        break;
    }
}

void PositionLabel::forget() {
    hints.clear();
    expectedMeasured = false;
    forgetPictures();
}

void PositionLabel::forgetPictures() {
    pictures.clear();
    pictureBytes = 0;
}
