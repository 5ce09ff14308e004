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

} // namespace

PositionLabel::PositionLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitText();
}

void PositionLabel::showText(const QString& shown) {
    if (shown == text()) return;
    setText(shown);
    fitText();
}

// QLabel's size for a text never goes below the label's minimum size, so a text not measured
// yet is measured with the fixed size lifted. Sizes measured at another device pixel ratio (the
// label moved to another screen) are dropped.
void PositionLabel::fitText() {
    if (devicePixelRatioF() != hintsRatio) {
        hints.clear();
        hintsRatio = devicePixelRatioF();
    }
    auto known = hints.find(text());
    if (known == hints.end()) {
        if (hints.size() >= keptHints) hints.clear();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        known = hints.emplace(text(), Hints{QLabel::sizeHint(), QLabel::minimumSizeHint()}).first;
    }
    setFixedSize(known->second.size);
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
void PositionLabel::paintEvent(QPaintEvent* event) {
    const double ratio = devicePixelRatioF();
    if (ratio != std::floor(ratio) || frameWidth() != 0 || margin() != 0 || indent() > 0) {
        QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
        QLabel::paintEvent(event);
        return;
    }
    const QImage& picture = pictureOfText();
    QPainter(this).drawImage(QPoint(0, 0), picture);
}

// Drawn once as QLabel draws a plain text with no frame, margin or indent: the style's item
// text in the whole rectangle, on the label's own background.
const QImage& PositionLabel::pictureOfText() {
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (const auto known = pictures.find(text()); known != pictures.end()) {
        if (known->second.size() == pixels && known->second.devicePixelRatio() == ratio)
            return known->second;
        pictureBytes -= known->second.sizeInBytes();
        pictures.erase(known);
    }
    if (pictureBytes >= keptPictureBytes) forgetPictures();
    QImage picture(pixels, QImage::Format_RGB32);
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
    style()->drawItemText(&painter, rect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
    painter.end();
    pictureBytes += picture.sizeInBytes();
    return pictures.emplace(text(), std::move(picture)).first->second;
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
    forgetPictures();
}

void PositionLabel::forgetPictures() {
    pictures.clear();
    pictureBytes = 0;
}
