#include "event_count.h"
#include "window/fixed_look.h"
#include "window/position_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A grey panel holding one label at the place the window gives its position labels.
struct Panel {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QLabel* label;

    // Takes over the label: once it has the panel's widget as its parent, Qt deletes it together
    // with that widget, so the raw pointer must not be deleted separately.
    explicit Panel(QLabel* made)
        : label(made) {
        widget->setPalette(fixedPalette());
        widget->resize(120, 60);
        label->setParent(widget.get());
        label->setTextFormat(Qt::PlainText);
        label->move(17, 11);
        setLook(11, Qt::blue);
        widget->show();
    }

    // Sets font and palette and then fits the size to them, without setting the text again.
    void setLook(int pixels, QColor colour) {
        label->setFont(fixedFont(pixels));
        QPalette palette = fixedPalette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        label->adjustSize();
    }

    // A plain QLabel has to be resized by hand after a new text. The position label gets only
    // showText, so its size must follow from that call alone.
    void show(const QString& text) {
        if (auto* position = dynamic_cast<PositionLabel*>(label)) {
            position->showText(text);
            return;
        }
        label->setText(text);
        label->adjustSize();
    }

    QImage picture() const {
        // Both pictures are brought to one pixel format, so that comparing them compares colours
        // and not the way they are stored.
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The position label beside a plain QLabel given the same look and the same texts.
class PositionLabelTest : public testing::Test {
protected:
    Panel plain{new QLabel(QStringLiteral("Label1"))};
    Panel cached{new PositionLabel(QStringLiteral("Label1"), nullptr)};

    void showBoth(const QString& text) {
        plain.show(text);
        cached.show(text);
    }

    void expectSameAsQLabel(const QString& text) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(cached.label->size(), plain.label->size());
        EXPECT_EQ(cached.picture(), plain.picture());
    }
};

} // namespace

TEST_F(PositionLabelTest, LooksAsAQLabelForEveryKindOfText) {
    // "Label1" and "42" come back after other texts, so a drawing made earlier is compared as well
    // as a first one.
    for (const char* text : {"Label1", "0", "7", "42", "199", "320", "1", "Label1", "42"}) {
        showBoth(QString::fromLatin1(text));
        expectSameAsQLabel(QString::fromLatin1(text));
    }
}

// The texts drawn before are drawn again after the font, the colour or the background changes.
TEST_F(PositionLabelTest, ForgetsWhatItDrewWhenItsLookChanges) {
    for (const char* text : {"42", "199"})
        showBoth(QString::fromLatin1(text));
    struct Look {
        int pixels;
        QColor colour;
    };
    // The last look returns to 11 pixels, the size of the first drawings, but in red. A drawing
    // kept by text and font size alone would come back in blue.
    for (const Look look : {Look{22, Qt::blue}, Look{44, Qt::blue}, Look{11, Qt::red}}) {
        plain.setLook(look.pixels, look.colour);
        cached.setLook(look.pixels, look.colour);
        for (const char* text : {"42", "199"}) {
            showBoth(QString::fromLatin1(text));
            expectSameAsQLabel(QString::fromLatin1(text));
        }
    }
    QPalette grey = cached.label->palette();
    grey.setColor(QPalette::Window, Qt::darkGray);
    for (Panel* panel : {&plain, &cached}) {
        panel->widget->setPalette(grey);
        panel->label->setPalette(grey);
    }
    // The text is not set again after the palette change; "199" is still showing from the loop, so
    // the new background must appear without a new text.
    expectSameAsQLabel(QStringLiteral("199"));
}

TEST_F(PositionLabelTest, KeepsTheSizeOfEachText) {
    showBoth(QStringLiteral("7"));
    const QSize narrow = cached.label->size();
    showBoth(QStringLiteral("320"));
    EXPECT_GT(cached.label->width(), narrow.width());
    showBoth(QStringLiteral("7"));
    EXPECT_EQ(cached.label->size(), narrow);
    EXPECT_EQ(cached.label->sizeHint(), plain.label->sizeHint());
    EXPECT_EQ(cached.label->minimumSizeHint(), plain.label->minimumSizeHint());
}

// A plain QLabel asks its parent for a layout at every new text; this one only when the text
// needs another size, whether it has measured the text before or not.
TEST_F(PositionLabelTest, ATextOfTheSameSizeAsksForNoLayout) {
    showBoth(QStringLiteral("43"));
    showBoth(QStringLiteral("42"));
    QCoreApplication::sendPostedEvents();
    EventsOfType plainRequests(QEvent::LayoutRequest);
    EventsOfType cachedRequests(QEvent::LayoutRequest);
    plain.widget->installEventFilter(&plainRequests);
    cached.widget->installEventFilter(&cachedRequests);
    showBoth(QStringLiteral("43"));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(cached.label->size(), plain.label->size());
    EXPECT_EQ(plainRequests.count, 1);
    EXPECT_EQ(cachedRequests.count, 0);
    showBoth(QStringLiteral("44"));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(cached.label->size(), plain.label->size());
    EXPECT_EQ(cachedRequests.count, 0);
    showBoth(QStringLiteral("143"));
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(cachedRequests.count, 1);
    expectSameAsQLabel(QStringLiteral("143"));
}

// The texts it is told to expect are measured at once, by a hidden label made for it, and again
// after a change of look before the next text is shown; each then looks as QLabel draws it, and
// only a text not expected is measured when it comes.
TEST_F(PositionLabelTest, TextsExpectedAheadAreMeasuredBeforeTheirFirstShowing) {
    auto& position = static_cast<PositionLabel&>(*cached.label);
    EventsOfType measurers(QEvent::ChildAdded);
    position.installEventFilter(&measurers);
    position.expectTexts(
        {QStringLiteral("7"), QStringLiteral("42"), QStringLiteral("143"), QStringLiteral("320")});
    ASSERT_EQ(measurers.count, 1);
    measurers.count = 0;
    for (const char* text : {"42", "7", "320", "143", "42"}) {
        showBoth(QString::fromLatin1(text));
        expectSameAsQLabel(QString::fromLatin1(text));
    }
    EXPECT_EQ(measurers.count, 0);
    showBoth(QStringLiteral("55"));
    expectSameAsQLabel(QStringLiteral("55"));
    EXPECT_EQ(measurers.count, 1);
    cached.setLook(22, Qt::red);
    plain.setLook(22, Qt::red);
    showBoth(QStringLiteral("7"));
    const int afterLook = measurers.count;
    for (const char* text : {"320", "143"}) {
        showBoth(QString::fromLatin1(text));
        expectSameAsQLabel(QString::fromLatin1(text));
    }
    EXPECT_EQ(measurers.count, afterLook);
}
