/*
 * Fits a library dialog's table and optional button box to the dialog's current size.
 */
#include "LibraryDialog.h"

#include <QGroupBox>
#include <QTableView>

void placeTableAndButtons(QWidget* dialog, QTableView* table, QGroupBox* buttons) {
    table->resize(dialog->width() - 10, dialog->height() - 40);
    if (buttons) buttons->move(dialog->width() - buttons->width(), dialog->height() - 35);
}
