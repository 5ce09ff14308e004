#include "fixed_look.h"

#include <QChildEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

constexpr QColor grey{192, 192, 192};
constexpr QColor black{0, 0, 0};
constexpr QColor white{255, 255, 255};
constexpr QColor navy{0, 0, 128};
constexpr QColor darkGrey{128, 128, 128};
constexpr QColor disabledText{96, 96, 96};
constexpr int menuPixels = 12;

struct Role {
    QPalette::ColorRole role;
    QColor colour;
};

constexpr Role roles[] = {
    {QPalette::Window, grey},
    {QPalette::WindowText, black},
    {QPalette::Base, white},
    {QPalette::AlternateBase, {224, 224, 224}},
    {QPalette::Text, black},
    {QPalette::PlaceholderText, darkGrey},
    {QPalette::Button, grey},
    {QPalette::ButtonText, black},
    {QPalette::BrightText, white},
    {QPalette::Light, white},
    {QPalette::Midlight, {223, 223, 223}},
    {QPalette::Mid, {160, 160, 160}},
    {QPalette::Dark, darkGrey},
    {QPalette::Shadow, {64, 64, 64}},
    {QPalette::Highlight, navy},
    {QPalette::HighlightedText, white},
    {QPalette::ToolTipBase, {255, 255, 225}},
    {QPalette::ToolTipText, black},
    {QPalette::Link, navy},
    {QPalette::LinkVisited, {128, 0, 128}},
};

void applyTo(QWidget& widget, QStyle* style);

// Menus make some popups of their own only when they need them (a menu bar its overflow
// menu); this gives those the fixed look before they are first shown.
class LateChildren final : public QObject {
public:
    explicit LateChildren(QStyle* style)
        : QObject(style)
        , style(style) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) applyTo(*static_cast<QWidget*>(child), style);
        }
        return false;
    }

private:
    QStyle* style;
};

void applyTo(QWidget& widget, QStyle* style) {
    if (widget.style() != style) widget.setStyle(style);
    widget.setPalette(fixedPalette());
    if (qobject_cast<QMenu*>(&widget) || qobject_cast<QMenuBar*>(&widget)) {
        widget.setFont(fixedFont(menuPixels));
        widget.installEventFilter(style->findChild<LateChildren*>());
    }
}

QStyle* fusion(QWidget& owner) {
    auto* style = owner.findChild<QStyle*>(QStringLiteral("fixedStyle"));
    if (style) return style;
    style = QStyleFactory::create(QStringLiteral("Fusion"));
    style->setObjectName(QStringLiteral("fixedStyle"));
    style->setParent(&owner);
    new LateChildren(style);
    return style;
}

} // namespace

QPalette fixedPalette() {
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const Role& r : roles)
            palette.setColor(group, r.role, r.colour);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

QFont fixedFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void applyFixedLook(QWidget& root) {
    QStyle* style = fusion(root);
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets)
        applyTo(*widget, style);
}
