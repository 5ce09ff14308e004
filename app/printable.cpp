#include "app/printable.h"

#include <cstdio>
#include <utility>

namespace {

// The control characters with an escape of a letter of their own, as C writes them.
constexpr std::pair<char16_t, char> lettered[] = {{u'\a', 'a'}, {u'\b', 'b'}, {u'\t', 't'},
                                                  {u'\n', 'n'}, {u'\v', 'v'}, {u'\f', 'f'},
                                                  {u'\r', 'r'}};

QString escapeOf(char32_t c) {
    for (const auto& [control, letter] : lettered)
        if (c == control) return QStringLiteral("\\") + QLatin1Char(letter);
    if (c < 0x100) return QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
}

// C0 and C1 controls, line and paragraph separators, and the invisible format characters, among
// them the bidirectional overrides and isolates that turn the rest of a line around.
bool needsAnEscape(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The length of the UTF-8 sequence that starts at bytes[at] and stands for one character exactly,
// or 0 when the byte there starts none.
qsizetype validSequenceAt(const QByteArray& bytes, qsizetype at) {
    for (qsizetype length = 1; length <= 4 && at + length <= bytes.size(); ++length) {
        const QByteArray sequence = bytes.mid(at, length);
        const QString decoded = QString::fromUtf8(sequence);
        if (decoded.toStdU32String().size() == 1 && decoded.toUtf8() == sequence) return length;
    }
    return 0;
}

// Where to cut text at or near at without parting a surrogate pair.
qsizetype cutNear(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

void printQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = printable(qFormatLogMessage(type, context, message)).toUtf8() + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

} // namespace

QString printable(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toStdU32String())
        shown += needsAnEscape(c) ? escapeOf(c) : QString::fromUcs4(&c, 1);
    return shown;
}

QString printableBytes(const QByteArray& bytes) {
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = validSequenceAt(bytes, at);
        if (length == 0) {
            shown +=
                QStringLiteral("\\x%1").arg(static_cast<uchar>(bytes[at]), 2, 16, QLatin1Char('0'));
            ++at;
            continue;
        }
        shown += printable(QString::fromUtf8(bytes.mid(at, length)));
        at += length;
    }
    return shown;
}

QString shortened(const QString& value) {
    constexpr qsizetype longest = 60;
    constexpr qsizetype head = 20;
    if (value.size() <= longest) return printable(value);
    const qsizetype headEnd = cutNear(value, head);
    const qsizetype tailStart = cutNear(value, value.size() - (longest - head));
    return printable(value.left(headEnd)) + QStringLiteral("\u2026") +
           printable(value.mid(tailStart)) + QStringLiteral(" (%1 characters)").arg(value.size());
}

QString aboutFile(const QString& path, const QString& reason) {
    const QString shown = shortened(path);
    QString said = reason;
    if (!path.isEmpty()) said.replace(path, shown);
    return shown + QStringLiteral(": ") + printable(said);
}

QByteArray terminalLine(const QString& message) {
    constexpr qsizetype longest = 400;
    QString line = printable(message);
    if (line.size() > longest)
        line = line.left(cutNear(line, longest / 2)) + QStringLiteral("\u2026") +
               line.mid(cutNear(line, line.size() - longest / 2));
    return QStringLiteral("morvane: %1\n").arg(line).toUtf8();
}

void printQtMessagesPrintable() {
    qInstallMessageHandler(printQtMessage);
}
