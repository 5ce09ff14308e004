/*
 * Swaps line-breaking characters for escapes one at a time in printable, while shortened cuts the
 * tail of a long value and gives its full length.
 */
#include "app/printable.h"

#include <utility>

namespace {

// The control characters with an escape of a letter of their own, as C writes them.
constexpr std::pair<char16_t, char> lettered[] = {{u'\a', 'a'}, {u'\b', 'b'}, {u'\t', 't'},
                                                  {u'\n', 'n'}, {u'\v', 'v'}, {u'\f', 'f'},
                                                  {u'\r', 'r'}};

QString escapeOf(QChar c) {
    for (const auto& [control, letter] : lettered)
        if (c.unicode() == control) return QStringLiteral("\\") + QLatin1Char(letter);
    if (c.unicode() < 0x100)
        return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

// Unicode gives U+2028 and U+2029 separator categories of their own, so a test for controls alone
// would miss them.
bool breaksALine(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

} // namespace

QString printable(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        shown += breaksALine(c) ? escapeOf(c) : QString(c);
    return shown;
}

QString shortened(const QString& value) {
    constexpr qsizetype longest = 60;
    // A value of 60 stays whole; one of 61 loses its last and gains "(61 characters)".
    if (value.size() <= longest) return value;
    return value.left(longest) + QStringLiteral("\u2026 (%1 characters)").arg(value.size());
}
