#pragma once

#include <QString>

// The text with each control character written as an escape (\n, \t, \x1b, \u2028 ...), so that
// a message that echoes what a user typed stays on one line.
QString printable(const QString& text);
