#include "LibraryDialog.h"

#include <QGroupBox>
#include <QMetaMethod>
#include <QTableView>

void connectToParent(QObject* item, const char* signal, QObject* parent, const char* slot) {
    if (!parent) return;
    // SLOT() text starts with its code digit
    const QByteArray normalised = QMetaObject::normalizedSignature(slot + 1);
    if (parent->metaObject()->indexOfSlot(normalised.constData()) < 0) return;
    QObject::connect(item, signal, parent, slot);
}

void placeTableAndButtons(QWidget* dialog, QTableView* table, QGroupBox* buttons) {
    table->resize(dialog->width() - 10, dialog->height() - 40);
    if (buttons) buttons->move(dialog->width() - buttons->width(), dialog->height() - 35);
}
