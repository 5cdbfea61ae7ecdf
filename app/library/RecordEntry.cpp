/*
 * Turns record numbers into texts and back for the record dialogs; a text has to pass
 * validateEntry before entryValue reads it.
 */
#include "RecordEntry.h"

#include "dialogs/NumberEdits.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

QDoubleValidator* installValidator(QLineEdit* edit, double bottom, double top, int decimals) {
    return NumberEdits::install(edit, bottom, top, decimals);
}

bool validateEntry(QLineEdit* edit, QDoubleValidator* validator, const QString& field) {
    // validate() takes the text and the cursor position by non-const reference, hence the two
    // locals.
    QString text = edit->text();
    int position = 0;
    // An empty or half-typed text is only Intermediate and is refused as well.
    if (validator->validate(text, position) == QValidator::Acceptable) return true;
    QMessageBox::warning(edit, QStringLiteral("Invalid Entry"),
                         QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3")
                             .arg(field, g6(validator->bottom()), g6(validator->top())),
                         QMessageBox::Ok);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

// An unreadable text gives 0 without a sign of failure, so validate first.
double entryValue(const QLineEdit* edit) { return QLocale::c().toDouble(edit->text()); }

// 1234567 becomes "1.23457e+06".
QString g6(double value) { return QString::number(value, 'g', 6); }

// 0.00012 becomes "1.20000e-04".
QString e5(double value) { return QString::number(value, 'e', 5); }

void invalidEntry(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
}
