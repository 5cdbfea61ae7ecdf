/*
 * A line edit that turns typed text into the normal spelling of a value of the chosen type and
 * emits it as filteredResult. Return, and on request each keystroke, leads to onEdited, which
 * passes the text through filter.
 */
#include "brandol/QUILLInput.h"

#include "gorsk/Format.h"
#include "gorsk/Variant.h"

#include <QRegularExpression>

namespace morvel3d {

QUILLInput::QUILLInput(int type, bool reportWhileTyping, bool acceptEmpty, QWidget* parent)
    : QLineEdit(parent), type_(type), whileTyping_(reportWhileTyping), acceptEmpty_(acceptEmpty) {
    // textEdited fires for the user's typing but not for setText or clear, so changes made by the
    // program report nothing.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (whileTyping_) onEdited();
    });
    connect(this, &QLineEdit::returnPressed, this, &QUILLInput::onEdited);
}

QUILLInput::QUILLInput(QWidget* parent) : QUILLInput(Variant::Vect2, true, true, parent) {}

void QUILLInput::setType(int type, bool clear) {
    type_ = type;
    if (clear) QLineEdit::clear();
}

// An empty result means the text does not fit the type. Strings are quoted untrimmed, so even
// empty text gives a result, ''.
QString QUILLInput::filter(const QString& text, int type) {
    const QString t = text.trimmed();
    if (type == Variant::String) return QStringLiteral("'%1'").arg(text);
    if (t.isEmpty()) return QString();
    if (type == Variant::Bool) {
        const QString w = t.toLower();
        if (w == "true" || w == "on" || w == "yes" || w == "1") return QStringLiteral("true");
        if (w == "false" || w == "off" || w == "no" || w == "0") return QStringLiteral("false");
        return QString();
    }
    if (type == Variant::Int) {
        int v = 0;
        return isInt(t, &v) ? QString::number(v) : QString();
    }
    double v = 0;
    if (type == Variant::Double) return isDouble(t, &v) ? QString::number(v, 'g', 15) : QString();
    if (type == Variant::Vect2 || type == Variant::Vect3) {
        QString inner = t;
        // The brackets are optional and commas or spaces separate: both "1 2.50" and "(1, 2.5)"
        // become "(1,2.5)" for a Vect2.
        if (inner.startsWith('(') && inner.endsWith(')')) inner = inner.mid(1, inner.size() - 2);
        const QStringList parts = inner.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
        const int n = type == Variant::Vect2 ? 2 : 3;
        if (parts.size() != n) return QString();
        QStringList values;
        for (const QString& p : parts) {
            if (!isDouble(p, &v)) return QString();
            values << QString::number(v, 'g', 15);
        }
        return QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QString();
}

void QUILLInput::onEdited() {
    if (text().isEmpty() && type_ != Variant::String) {
        if (acceptEmpty_) emit filteredResult(QString());
        return;
    }
    const QString result = filter(text(), type_);
    // Text that does not fit is dropped silently, so half-typed input such as "(1," reaches no
    // listener.
    if (!result.isEmpty()) emit filteredResult(result);
}

} // namespace morvel3d
