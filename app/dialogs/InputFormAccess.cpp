/*
 * Reads and writes controls of a form known only as a QWidget, looking each up by object name and
 * then trying the control types it supports. A null form or an unknown name gives a null widget,
 * which qobject_cast passes on as null, so the readers end at their fallback and the setters at
 * false. The call overloads and reportChange go through Qt's meta-object system instead, so the
 * form's class need not be known here.
 */
#include "InputFormAccess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QSpinBox>
#include <QWidget>

namespace {

QWidget* child(const QWidget* form, const char* name) {
    return form ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

} // namespace

bool InputFormAccess::checked(const QWidget* form, const char* name, bool fallback) {
    QWidget* w = child(form, name);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->isChecked();
    return fallback;
}

double InputFormAccess::value(const QWidget* form, const char* name, double fallback) {
    QWidget* w = child(form, name);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) return d->value();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return s->value();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        bool ok = false;
        const double v = e->text().toDouble(&ok);
        return ok ? v : fallback;
    }
    return fallback;
}

QString InputFormAccess::text(const QWidget* form, const char* name, const QString& fallback) {
    QWidget* w = child(form, name);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return fallback;
}

bool InputFormAccess::setChecked(QWidget* form, const char* name, bool on) {
    QWidget* w = child(form, name);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(on);
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setChecked(on);
        return true;
    }
    return false;
}

// True means that a spin box was found, not that it now holds v: Qt clamps the value to the box's
// range, and for a QSpinBox the fraction is cut first (2.9 becomes 2). Line edits, which value()
// reads, are not written.
bool InputFormAccess::setValue(QWidget* form, const char* name, double v) {
    QWidget* w = child(form, name);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        d->setValue(v);
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(int(v));
        return true;
    }
    return false;
}

bool InputFormAccess::call(QObject* form, const char* slot, double v) {
    return form && QMetaObject::invokeMethod(form, slot, Qt::DirectConnection, Q_ARG(double, v));
}

bool InputFormAccess::call(QObject* form, const char* slot, bool on) {
    return form && QMetaObject::invokeMethod(form, slot, Qt::DirectConnection, Q_ARG(bool, on));
}

// Pass a real QString: a string literal would convert to bool and pick the overload above.
bool InputFormAccess::call(QObject* form, const char* slot, const QString& text) {
    return form && QMetaObject::invokeMethod(form, slot, Qt::DirectConnection, Q_ARG(QString, text));
}

void InputFormAccess::reportChange(QObject* form) {
    if (form) QMetaObject::invokeMethod(form, "guiChanged", Qt::DirectConnection);
}
