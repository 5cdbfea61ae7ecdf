#pragma once
// The value types of the scripting language, by their codes.

#include <QString>

namespace Variant {
enum Type { Int = 5, Double = 10, Bool = 12, Vect2 = 14, Vect3 = 16, String = 100 };
}

// choices "on,off": the first word for true, the second for false, padded
// to width with fill (on the left for a positive width, on the right for a
// negative one).
QString toQString(bool value, const QString& choices = QStringLiteral("on,off"), int width = 0,
                  QChar fill = QLatin1Char(' '));
