#pragma once
// Set-up and geometry shared by the library dialogs.

#include <QObject>

class QGroupBox;
class QTableView;
class QWidget;

// The table fills the width less 10 and the height less 40; the buttons
// keep their size at the right edge, 35 pixels above the bottom.
void placeTableAndButtons(QWidget* dialog, QTableView* table, QGroupBox* buttons);
