/*
 * Builds the main window under a dark palette and a large font and checks that it keeps its own
 * light look, colours and sizes. The fixture changes the application-wide settings before it
 * creates the window and puts them back afterwards. The tests then compare palettes, grabbed
 * pixels and geometry, using contrast ratios where smoothed text has no single exact colour.
 */
#include "session/walk_session.h"
#include "window/main_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each channel is made
// linear, then weighted. The grey 192 gives about 0.53.
double luminance(QColor c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white, whichever order the
// arguments come in. Black on the grey 192 gives about 0.58 / 0.05 = 11.5.
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour in the image that stands out most from the background: its text.
QColor mostDistinct(const QImage& image, QColor background) {
    // Starting from the background, whose contrast with itself is 1, means an image without any
    // text returns the background and fails the contrast checks.
    QColor best = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (contrast(image.pixelColor(x, y), background) > contrast(best, background))
                best = image.pixelColor(x, y);
    return best;
}

// A window built under a dark desktop palette and a large application font, as a dark theme
// and a big desktop font set them.
class DarkDesktop : public ::testing::Test {
protected:
    // The palette and font must be set before the window is built, since the tests are about what
    // a new window takes over from them.
    DarkDesktop() {
        QPalette dark;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
            dark.setColor(group, QPalette::WindowText, QColor(238, 238, 236));
            dark.setColor(group, QPalette::Button, QColor(45, 45, 45));
            dark.setColor(group, QPalette::ButtonText, QColor(238, 238, 236));
            dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
            dark.setColor(group, QPalette::Text, QColor(238, 238, 236));
        }
        QApplication::setPalette(dark);
        QFont big = QApplication::font();
        big.setPointSizeF(16);
        QApplication::setFont(big);
        window = std::make_unique<MainWindow>(session);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~DarkDesktop() override {
        // The window goes first, so it is gone before the application's palette and font change
        // back.
        window.reset();
        QApplication::setPalette(savedPalette);
        QApplication::setFont(savedFont);
    }

    template <typename T> T& find(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        if (!child) ADD_FAILURE() << "no " << name;
        return *child;
    }

    // These are initialised before the constructor body runs, so they hold the settings from
    // before the dark ones. Palette and font belong to the whole application and would otherwise
    // carry over into later tests.
    const QPalette savedPalette = QApplication::palette();
    const QFont savedFont = QApplication::font();
    WalkSession session;
    std::unique_ptr<MainWindow> window;
};

const QColor grey(192, 192, 192);

} // namespace

TEST_F(DarkDesktop, TextsKeepTheDesignsColoursOnTheDesignsGrey) {
    struct Case {
        const char* name;
        QColor text;
    };
    for (const auto& [name, text] :
         {Case{"Label1", {0, 0, 255}}, Case{"Label2", {0, 0, 255}}, Case{"Label3", {0, 0, 0}},
          Case{"Label4", {0, 0, 0}}, Case{"Label5", {0, 0, 0}}}) {
        SCOPED_TRACE(name);
        auto& label = find<QLabel>(name);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), text);
        const QImage shown = label.grab().toImage();
        EXPECT_EQ(shown.pixelColor(0, 0), grey);
        const QColor drawn = mostDistinct(shown, grey);
        // Blue on the grey reaches about 0.577 / 0.122 = 4.7, just above the limit. The dark
        // palette's near-white text would reach only about 1.6.
        EXPECT_GE(contrast(drawn, grey), 4.5) << drawn.name().toStdString();
        // Smoothing can shift the drawn colour a little, so it only has to be near. Black in place
        // of blue would differ by 255.
        EXPECT_LT(std::abs(drawn.blue() - text.blue()) + std::abs(drawn.red() - text.red()), 96)
            << drawn.name().toStdString();
    }
    EXPECT_EQ(window->palette().color(QPalette::Window), grey);
    // (334, 247) is the last pixel of the 335 by 248 area, so the grey must reach the far corner.
    EXPECT_EQ(window->centralWidget()->grab().toImage().pixelColor(334, 247), grey);
}

TEST_F(DarkDesktop, ButtonAndMenusAreLightWithDarkText) {
    auto& button = find<QPushButton>("Command1");
    const QImage face = button.grab().toImage();
    // Four pixels in from the left edge at half height lies on the button's face, beside the
    // caption.
    const QColor middle = face.pixelColor(4, face.height() / 2);
    // The palette's button colour, 45 in each channel, has a luminance of only about 0.03.
    EXPECT_GT(luminance(middle), 0.4) << "the button turned dark: " << middle.name().toStdString();
    EXPECT_GE(contrast(mostDistinct(face, middle), middle), 4.5);

    QMenuBar* bar = window->menuBar();
    const QImage strip = bar->grab().toImage();
    // The right end of the bar lies past the menu titles, so this pixel shows the bar's
    // background.
    const QColor behind = strip.pixelColor(strip.width() - 2, strip.height() / 2);
    EXPECT_GT(luminance(behind), 0.4) << behind.name().toStdString();
    EXPECT_GE(contrast(mostDistinct(strip, behind), behind), 4.5);

    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty()) continue; // Qt's own, made when first needed
        SCOPED_TRACE(menu->objectName().toStdString());
        const QPalette palette = menu->palette();
        // The menus are judged by palette pairs rather than by pixels, so they need not be opened.
        EXPECT_GE(contrast(palette.color(QPalette::Text), palette.color(QPalette::Window)), 4.5);
        EXPECT_GE(contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                  4.5);
        EXPECT_GE(
            contrast(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)),
            4.5);
        EXPECT_EQ(menu->style()->name(), "fusion");
    }
    EXPECT_EQ(window->style()->name(), "fusion");
    EXPECT_EQ(button.style()->name(), "fusion");
}

TEST_F(DarkDesktop, EveryCaptionFitsItsControlWhateverTheApplicationFont) {
    auto& button = find<QPushButton>("Command1");
    EXPECT_EQ(button.size(), QSize(89, 25));
    EXPECT_EQ(button.font().pixelSize(), 11);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // The style gives the room left inside the button's frame, which is what the caption has to
    // fit, not the full 89 by 25.
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    EXPECT_LE(metrics.horizontalAdvance(button.text()), contents.width());
    EXPECT_LE(metrics.height(), contents.height());

    // Each label sizes itself to its text and ends before the control to its right.
    struct Neighbour {
        const char* label;
        int rightEdge;
    };
    // The edge is the first column the label must not touch. QRect::right() is the last column
    // inside, left + width - 1, so it may be at most one less: 215 for an edge of 216.
    for (const auto& [name, rightEdge] :
         {Neighbour{"Label1", 216}, Neighbour{"Label2", 216}, Neighbour{"Label3", 258},
          Neighbour{"Label4", 258}, Neighbour{"Label5", 335}}) {
        const auto& label = find<QLabel>(name);
        EXPECT_EQ(label.size(), label.sizeHint()) << name;
        EXPECT_LE(label.geometry().right(), rightEdge - 1) << name;
        EXPECT_LE(label.geometry().bottom(), 247) << name;
    }
    EXPECT_FALSE(QFontInfo(button.font()).family().isEmpty());
    EXPECT_EQ(window->centralWidget()->size(), QSize(335, 248));
}
