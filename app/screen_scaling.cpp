#include "app/screen_scaling.h"

#include "app/printable.h"

#include <QStringList>

namespace {

// A screen shows from a quarter of its own scale to eight times it; a font DPI, the same range
// about Qt's 96.
constexpr double smallestScale = 0.25;
constexpr double largestScale = 8;
constexpr double qtDpi = 96;

struct ScalingVariable {
    const char* name;
    // What a value in range is, with its range.
    const char* kind;
    double unit;
    // A list of values, each alone or after a screen's name and '=', separated by ';'.
    bool list;
};

constexpr ScalingVariable scalingVariables[] = {
    {"QT_SCALE_FACTOR", "a scale", 1, false},
    {"QT_SCREEN_SCALE_FACTORS", "a list of scales", 1, true},
    {"QT_FONT_DPI", "a DPI", qtDpi, false},
};

bool inRange(const QString& text, double unit) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value >= smallestScale * unit && value <= largestScale * unit;
}

bool holdsUsableValues(const ScalingVariable& variable, const QString& value) {
    if (!variable.list) return inRange(value, variable.unit);
    for (const QString& entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!inRange(entry.section(QLatin1Char('='), -1), variable.unit)) return false;
    return true;
}

} // namespace

QString unusableScaling() {
    for (const ScalingVariable& variable : scalingVariables) {
        if (qEnvironmentVariableIsEmpty(variable.name)) continue;
        const QString value = qEnvironmentVariable(variable.name);
        if (holdsUsableValues(variable, value)) continue;
        return QStringLiteral("%1: '%2' is not %3 from %4 to %5; unset it or give one in range.")
            .arg(QLatin1String(variable.name), shortened(value), QLatin1String(variable.kind))
            .arg(smallestScale * variable.unit)
            .arg(largestScale * variable.unit);
    }
    return {};
}
