/*
 * Searches the application's widgets for the model-input form on every call and reads its check
 * boxes by name. Nothing is cached, so a form opened or closed between calls is noticed.
 */
#include "plotitems/sublattice/SbInputForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaObject>
#include <QWidget>

namespace SbInputForm {

namespace {
// indexOfSignal compares normalized signatures, so the text must have no extra spaces or argument
// names.
bool isForm(const QWidget* w) { return w->metaObject()->indexOfSignal("allowApertureChangeCbxToggled(bool)") >= 0; }
} // namespace

QWidget* form() {
    if (!qApp) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (isForm(top)) return top;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (isForm(w)) return w;
    }
    return nullptr;
}

QCheckBox* checkBox(const char* objectName) {
    QWidget* f = form();
    return f ? f->findChild<QCheckBox*>(QLatin1String(objectName)) : nullptr;
}

bool isChecked(const char* objectName) {
    const QCheckBox* box = checkBox(objectName);
    return box && box->isChecked();
}

} // namespace SbInputForm
