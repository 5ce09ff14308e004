#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <unordered_map>

// A plain one-line label whose text changes every frame. It keeps the size and the painted
// pixels of the texts it has shown, so showing one of them again costs a copy instead of two
// text layouts, and it is opaque, so nothing under it is painted. It looks exactly as a QLabel
// with the same font, palette and text does.
class PositionLabel final : public QLabel {
public:
    PositionLabel(const QString& text, QWidget* parent);

    // The size QLabel gives the current text, remembered per text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Hints {
        QSize size;
        QSize minimum;
    };

    const Hints& hintsOf(const QString& text) const;
    // The label's pixels for the current text at its size.
    const QImage& pictureOfText();
    void forget();
    void forgetPictures();

    mutable std::unordered_map<QString, Hints> hints;
    mutable double hintsRatio = 0;
    std::unordered_map<QString, QImage> pictures;
    qsizetype pictureBytes = 0;
};
