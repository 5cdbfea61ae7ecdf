/*
 * Each field pairs a stored value with the text of a line edit. When editing finishes, the number
 * and vector fields pass the text through read and then rewrite it from the result, so text that
 * fails to parse never reaches value_. The text field has nothing to parse and compares with last_
 * instead. In all three the stored value is updated before the change signal goes out.
 */
#include "cassel/AttributeTools.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace morvel3d {

CheckButton::CheckButton(bool checked, QWidget* parent) : QCheckBox(parent) { setChecked(checked); }

// Reversed ends are swapped, and a start value that is not finite counts as 0 before clamping, so
// NaN in [2, 5] starts at 2.
DoubleEdit::DoubleEdit(double value, double minimum, double maximum, QWidget* parent)
    : QLineEdit(parent), value_(0.0), minimum_(std::min(minimum, maximum)), maximum_(std::max(minimum, maximum)) {
    value_ = std::isfinite(value) ? std::clamp(value, minimum_, maximum_) : std::clamp(0.0, minimum_, maximum_);
    show(value_);
    connect(this, &QLineEdit::editingFinished, this, &DoubleEdit::finish);
}

void DoubleEdit::setRange(double minimum, double maximum) {
    // Infinite ends pass this test and leave that side of the range open.
    if (std::isnan(minimum) || std::isnan(maximum) || minimum > maximum) return;
    minimum_ = minimum;
    maximum_ = maximum;
    const double clamped = std::clamp(value_, minimum_, maximum_);
    if (clamped != value_) {
        value_ = clamped;
        show(value_);
        emit valueChanged(value_);
    }
}

void DoubleEdit::setPrecision(int digits) {
    precision_ = std::clamp(digits, 1, 17);
    show(value_);
}

bool DoubleEdit::read(const QString& text, double* value) const {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < minimum_ || v > maximum_) return false;
    *value = v;
    return true;
}

void DoubleEdit::setDouble(const double& value) {
    if (!std::isfinite(value)) return;
    value_ = std::clamp(value, minimum_, maximum_);
    show(value_);
}

// QLineEdit::setText does not emit editingFinished, so rewriting the text here cannot re-enter
// finish.
void DoubleEdit::show(double value) { QLineEdit::setText(QString::number(value, 'g', precision_)); }

void DoubleEdit::finish() {
    double v = value_;
    if (!read(text(), &v)) {
        show(value_);
        return;
    }
    // Rewriting comes before the comparison so that "1e1" is shown as 10 even when the value was
    // 10 already.
    show(v);
    if (v == value_) return;
    value_ = v;
    emit valueChanged(value_);
}

DVectEdit::DVectEdit(const DVect3& value, QWidget* parent) : QLineEdit(parent), value_(value) {
    show();
    connect(this, &QLineEdit::editingFinished, this, &DVectEdit::finish);
}

void DVectEdit::setPrecision(int digits) {
    precision_ = std::clamp(digits, 1, 17);
    show();
}

bool DVectEdit::read(const QString& text, DVect3* value) {
    QString t = text.trimmed();
    // Brackets go only as a pair; a lone "(" stays on its number, which then fails to parse.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) t = t.mid(1, t.size() - 2);
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts = t.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3) return false;
    // The numbers are gathered here first, so a bad third one leaves the caller's vector
    // untouched.
    double c[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        c[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(c[i])) return false;
    }
    *value = DVect3(c[0], c[1], c[2]);
    return true;
}

void DVectEdit::setDVect(const DVect3& value) {
    value_ = value;
    show();
}

void DVectEdit::show() {
    QLineEdit::setText(QStringLiteral("(%1,%2,%3)")
                           .arg(QString::number(value_.x(), 'g', precision_),
                                QString::number(value_.y(), 'g', precision_),
                                QString::number(value_.z(), 'g', precision_)));
}

void DVectEdit::finish() {
    DVect3 v;
    if (!read(text(), &v)) {
        show();
        return;
    }
    if (v == value_) {
        show();
        return;
    }
    value_ = v;
    show();
    emit dvectChanged(value_);
}

TextEdit::TextEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent), last_(text) {
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (QLineEdit::text() == last_) return;
        last_ = QLineEdit::text();
        emit textFinishedChanging(last_);
    });
}

void TextEdit::setText(const QString& text) {
    // Moving last_ along with the text keeps a later editingFinished on untouched text silent.
    last_ = text;
    QLineEdit::setText(text);
}

} // namespace morvel3d
