#pragma once
// What the dialogs read of the model-input form and hand back to it. The
// form is passed as a widget (null when none exists yet) and its controls
// are found by their object names; a control the form lacks gives the
// stated fallback, so a dialog opened before the form exists, or over a
// form without that box, still works.

#include <QString>

class QObject;
class QWidget;

class InputFormAccess {
public:
    static bool checked(const QWidget* form, const char* name, bool fallback = false);
    static double value(const QWidget* form, const char* name, double fallback);
    static QString text(const QWidget* form, const char* name, const QString& fallback = QString());
    // Sets a check box or spin box of the form; false when it has none.
    static bool setChecked(QWidget* form, const char* name, bool on);
    static bool setValue(QWidget* form, const char* name, double v);
    // Calls the form's slot by name with one argument; false when the form
    // has no such slot.
    static bool call(QObject* form, const char* slot, double v);
    static bool call(QObject* form, const char* slot, bool on);
    static bool call(QObject* form, const char* slot, const QString& text);
    // Tells the form that a dialog changed the model (its guiChanged).
    static void reportChange(QObject* form);
    // A dialog's record into its model list: at the row the dialog was
    // opened for, appended for a new one (row -1); then reportChange.
    template <class List, class Record>
    static void storeRecord(List& list, int row, const Record& record, QObject* form) {
        if (row >= 0 && row < int(list.size()))
            list[row] = record;
        else
            list.push_back(record);
        reportChange(form);
    }
};
