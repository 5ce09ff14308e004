/*
 * Gives a tree of widgets one style and one palette, and its menus one font. applyFixedLook()
 * makes a FixedLook as a child of the root and runs it over the root and the widgets below it.
 * That object stays on as an event filter of the menus, so popups added later are treated alike.
 * scaleFixedLook() finds it again by name, so it has an effect only after applyFixedLook() on the
 * same root.
 */
#include "window/fixed_look.h"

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

// Owns the Fusion style that the window and its menus share, and gives each widget the fixed
// look. Menus make some popups of their own only when they need them (a menu bar its overflow
// menu), so it watches the menus and gives those the look before they are first shown.
class FixedLook final : public QObject {
public:
    explicit FixedLook(QWidget& owner)
        : QObject(&owner)
        , style(QStyleFactory::create(QStringLiteral("Fusion"))) {
        setObjectName(QString::fromLatin1(name));
        // A widget does not take ownership of the style it is set to, so this object owns it and
        // deletes it.
        style->setParent(this);
    }

    static constexpr const char* name = "fixedLook";

    void apply(QWidget& widget) {
        // Setting a style polishes the widget anew, so one that already has it is passed over.
        if (widget.style() != style) widget.setStyle(style);
        widget.setPalette(fixedPalette());
        if (isMenu(widget)) {
            // Using the current scale gives a popup that appears after scaling the size of the
            // others: 24 pixels at factor 2.
            widget.setFont(fixedFont(menuPixels * scale));
            widget.installEventFilter(this);
        }
    }

    // Scales the menus' fonts by the factor.
    void scaleMenus(QWidget& root, int factor) {
        // The factor replaces the last one and does not multiply it: 2 and then 3 gives 36 pixels,
        // not 72.
        scale = factor;
        for (QWidget* widget : root.findChildren<QWidget*>())
            if (isMenu(*widget)) widget->setFont(fixedFont(menuPixels * scale));
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // ChildAdded would come too early, while the child may still be under construction and not
        // yet recognisable as a menu.
        if (event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // A menu's children can be actions too, so the type is checked before the cast.
            if (child->isWidgetType()) apply(*static_cast<QWidget*>(child));
        }
        // False lets the menu handle the event as well.
        return false;
    }

private:
    static bool isMenu(const QWidget& widget) {
        return qobject_cast<const QMenu*>(&widget) || qobject_cast<const QMenuBar*>(&widget);
    }

    QStyle* style;
    int scale = 1;
};

} // namespace

QPalette fixedPalette() {
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const Role& r : roles)
            palette.setColor(group, r.role, r.colour);
    // This has to follow the loop above, which would otherwise put black back over the disabled
    // text's grey.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

QFont fixedFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    // The hint guides the choice of a substitute where no family has that name.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void applyFixedLook(QWidget& root) {
    auto* look = new FixedLook(root);
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren() returns only what is below the root, so the root is added by hand.
    widgets.prepend(&root);
    for (QWidget* widget : widgets)
        look->apply(*widget);
}

void scaleFixedLook(QWidget& root, int factor) {
    // The class has no Q_OBJECT macro to search by, so the name identifies the object and
    // justifies the cast below.
    auto* look =
        root.findChild<QObject*>(QString::fromLatin1(FixedLook::name), Qt::FindDirectChildrenOnly);
    if (look) static_cast<FixedLook*>(look)->scaleMenus(root, factor);
}
