#pragma once
// Line edits that take a number in plain or exponent notation, written and
// read in the C locale: the validator they carry, whether it accepts the
// text as complete, and the range message of a refused text.

#include <QString>

class QDoubleValidator;
class QLineEdit;

namespace NumberEdits {

// Installs a validator of bottom to top with up to decimals decimals as a
// child of the edit, and returns it.
QDoubleValidator* install(QLineEdit* edit, double bottom, double top, int decimals);
// True when the edit's validator accepts its text as complete (an empty
// text, a lone sign or a number out of range is not).
bool acceptable(const QLineEdit* edit);
// "Value for '<field>' may be in wrong format or outside the range <bottom>
// to <top>", the bounds in the general format with 6 significant digits.
QString rangeMessage(const QString& field, const QLineEdit* edit);

} // namespace NumberEdits
