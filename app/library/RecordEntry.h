#pragma once
// The checks the rock and fluid dialogs share: validated number entries
// (C locale, scientific notation) and the library's duplicate-name rule.

#include "form/GuiItem.h" // cloneName

#include <QString>

#include <string>

class QDoubleValidator;
class QLineEdit;
class QWidget;

// A validator in scientific notation, parented to and installed on edit.
QDoubleValidator* installValidator(QLineEdit* edit, double bottom, double top, int decimals);

// Passes only an Acceptable text; else warns (parent edit, "Invalid Entry")
// with the field name and the validator's bounds, focuses edit and fails.
bool validateEntry(QLineEdit* edit, QDoubleValidator* validator, const QString& field);

// The entry's number, point as decimal separator.
double entryValue(const QLineEdit* edit);

// The texts a line edit shows: g6 (general, six digits) and e5.
QString g6(double value);
QString e5(double value);

// The refusal of a name another record of library already holds (names
// compared case-insensitively, the record at position row skipped; -1 for a
// new record); empty when the name is free.
template <class Library> QString duplicateNameMessage(const Library& library, const std::string& name, int row) {
    const QString entered = QString::fromStdString(name);
    int position = 0;
    for (const auto& entry : library) {
        if (position++ == row) continue;
        if (QString::fromStdString(entry.second.name).compare(entered, Qt::CaseInsensitive) != 0) continue;
        const QString tail = QStringLiteral(
            "There is another property with the same name in the database.\nPlease enter a different name or quit.");
        return row < 0 ? QStringLiteral("Unable to add entry. ") + tail : tail;
    }
    return QString();
}

// A warning box with the single button OK under the title "Invalid Entry".
void invalidEntry(QWidget* parent, const QString& text);
