/*
 * Attaches a range validator to a line edit and later judges and words a refusal from that same
 * validator, so the check and the message share one range.
 */
#include "NumberEdits.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>

namespace NumberEdits {

QDoubleValidator* install(QLineEdit* edit, double bottom, double top, int decimals) {
    auto* v = new QDoubleValidator(bottom, top, decimals, edit);
    v->setNotation(QDoubleValidator::ScientificNotation);
    v->setLocale(QLocale::c());
    edit->setValidator(v);
    return v;
}

bool acceptable(const QLineEdit* edit) {
    // validate may change the text it is given, so it works on a copy.
    QString text = edit->text();
    int pos = 0;
    return edit->validator() && edit->validator()->validate(text, pos) == QValidator::Acceptable;
}

QString rangeMessage(const QString& field, const QLineEdit* edit) {
    const auto* v = qobject_cast<const QDoubleValidator*>(edit->validator());
    // Without a double validator both bounds print as 0.
    return QCoreApplication::translate("NumberEdits",
                                       "Value for '%1' may be in wrong format or outside the range %2 to %3")
        .arg(field, QString::number(v ? v->bottom() : 0.0, 'g', 6), QString::number(v ? v->top() : 0.0, 'g', 6));
}

} // namespace NumberEdits
