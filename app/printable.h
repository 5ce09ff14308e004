#pragma once

#include <QByteArray>
#include <QString>

// The text with each character that could move the terminal's cursor, colour or direction
// written as an escape (\n, \t, \x1b, \x9b, \u202e ...), so that a message that echoes what a
// user typed stays on one line and shows what was typed.
QString printable(const QString& text);

// The bytes as printable shows them, each byte that is not part of valid UTF-8 as \xNN.
QString printableBytes(const QByteArray& bytes);

// The value as a message shows it: printable, and when it is longer than 60 characters its
// first 20 and its last 40 around an ellipsis, then how long it is, so that a path keeps its
// file name.
QString shortened(const QString& value);

// The line the program prints on the terminal about the file at path: the path shortened, then
// the reason, in which the path, where a reason repeats it, is shortened the same way; every part
// printable.
QString aboutFile(const QString& path, const QString& reason);

// A message for the terminal, after the program's name, printable, on one line that ends it.
QByteArray terminalLine(const QString& message);

// Has Qt's own messages printed as printable does, each on one line, as Qt formats them.
void printQtMessagesPrintable();
