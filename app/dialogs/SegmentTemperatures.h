#pragma once
// The segment-temperature table of the reset and batch step dialogs: one
// row per segment of every borehole of the model, in the model's order,
// edited one at a time in SegmentTemperatureDlg and written back into the
// model's segments by position.

#include "model/WellRecords.h"

#include <QList>
#include <QString>

#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace morvellattice {
class ModelData;
}

namespace SegmentTemperatures {

struct Rows {
    std::vector<morvellattice::Segment> segments; // copies of the model's
    std::vector<QString> boreholes;               // the borehole of each row
    std::vector<int> indices;                     // 1-based within its borehole
};

Rows fromModel(const morvellattice::ModelData* model);
// "Loose", or the temperature type, " : " and the temperature in 6
// significant digits.
QString text(const morvellattice::Segment& s);
// The three cells of row i (borehole, index, temperature), not editable.
QList<QStandardItem*> cells(const Rows& rows, int i, const QString& temperature);
// Gives the view its three-column item model, with alternating row colours.
QStandardItemModel* setUpTable(QTableView* view);
// Runs SegmentTemperatureDlg on a copy of row r; when it is saved, stores
// the copy and rebuilds the table row. True when saved.
bool edit(Rows& rows, int r, QStandardItemModel* table, QWidget* parent, QWidget* inputForm);
// Each of the model's segments replaced by its row, as far as rows go.
void writeInto(morvellattice::ModelData& model, const Rows& rows);

} // namespace SegmentTemperatures
