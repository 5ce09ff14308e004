#pragma once

#include <QString>

// The text with each control character written as an escape (\n, \t, \x1b, \u2028 ...), so that
// a message that echoes what a user typed stays on one line.
QString printable(const QString& text);

// The value as a message shows it: printable, and its first 60 characters followed by an ellipsis
// and how long it is when it is longer.
QString shortened(const QString& value);
