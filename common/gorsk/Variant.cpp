/*
 * Picks a word by truth value and pads it; a missing word falls back to "on" or "off".
 */
#include "gorsk/Variant.h"

#include <QStringList>

QString toQString(bool value, const QString& choices, int width, QChar fill) {
    const QStringList words = choices.split(QLatin1Char(','));
    QString text = words.value(value ? 0 : 1, value ? QStringLiteral("on") : QStringLiteral("off"));
    return width >= 0 ? text.rightJustified(width, fill) : text.leftJustified(-width, fill);
}
