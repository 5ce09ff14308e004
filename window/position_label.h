#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QStringList>
#include <unordered_map>

// A plain one-line label whose text changes every frame. It keeps the size and the painted
// pixels of the texts it has shown, and of the texts it is told to expect, measured and drawn
// ahead of their first showing, so showing one costs a copy instead of two text layouts; it is
// opaque, so nothing under it is painted; and its size is fixed to its text's, so a new text of
// the same size asks for no layout. It looks exactly as a QLabel with the same font, palette and
// text, sized to it, does.
class PositionLabel final : public QLabel {
public:
    PositionLabel(const QString& text, QWidget* parent);

    // Shows the text at the size it needs.
    void showText(const QString& text);
    // Measures and draws these texts now, and again after each change of look before the next
    // text is shown.
    void expectTexts(QStringList texts);

    // The size QLabel gives the current text, remembered for each text shown.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A label drawn from its kept pictures gives its painters no pen, brush or font.
    void initPainter(QPainter* painter) const override;
    void changeEvent(QEvent* event) override;

private:
    struct Hints {
        QSize size;
        QSize minimum;
    };

    // Fixes the label's size to the current text's, measuring the text the first time.
    void fitText();
    // Measures the expected texts not measured yet, and draws them while the kept pictures have
    // room.
    void measureExpected();
    // Remembers the sizes QLabel gives those texts in this label's look.
    void measure(const QStringList& texts);
    // The remembered sizes of the text, or none.
    const Hints* hintsOf(const QString& text) const;
    // Whether the label is drawn from kept pictures at that device pixel ratio, rather than
    // afresh.
    bool drawsFromPictures(double ratio) const;
    // The label's pixels for the current text at its size and that ratio.
    const QImage& pictureOfText(double ratio);
    // The pixels of the text in a label of that size.
    QImage drawText(const QString& text, QSize size) const;
    // Keeps the picture of a text that has none kept.
    const QImage& keepPicture(const QString& text, QImage picture);
    void forget();
    void forgetPictures();

    std::unordered_map<QString, Hints> hints;
    double hintsRatio = 0;
    std::unordered_map<QString, QImage> pictures;
    qsizetype pictureBytes = 0;
    QStringList expected;
    bool expectedMeasured = false;
};
