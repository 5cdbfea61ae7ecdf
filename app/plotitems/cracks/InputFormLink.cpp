/*
 * Finds the input form and its buttons at run time by class and object name, so no form header is
 * needed.
 */
#include "plotitems/cracks/InputFormLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace inputformlink {

QWidget* form() {
    // Without a widget application there are no widgets to search.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->inherits("HfGui")) return w;
    return nullptr;
}

QAbstractButton* button(const char* name) {
    QWidget* f = form();
    return f ? f->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

} // namespace inputformlink
