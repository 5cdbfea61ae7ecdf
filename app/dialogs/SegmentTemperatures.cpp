/*
 * Copies the model's segments into rows, shows and edits them, and copies them back by position.
 * The boreholes and segments must therefore keep their order and number between fromModel and
 * writeInto. The table cells are rebuilt from the rows after an edit.
 */
#include "SegmentTemperatures.h"

#include "SegmentTemperatureDlg.h"

#include "model/ModelData.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStandardItemModel>
#include <QTableView>

using morvellattice::Segment;

namespace SegmentTemperatures {

// Boreholes with 2 and 3 segments give the indices 1, 2, 1, 2, 3; a null model gives no rows.
Rows fromModel(const morvellattice::ModelData* model) {
    Rows rows;
    if (model)
        for (const morvellattice::HfBorehole& b : model->boreholes)
            for (size_t j = 0; j < b.segments.size(); ++j) {
                rows.segments.push_back(b.segments[j]);
                rows.boreholes.push_back(b.name);
                rows.indices.push_back(int(j) + 1);
            }
    return rows;
}

QString text(const Segment& s) {
    if (s.temperatureMode == QLatin1String(Segment::temperatureLoose)) return s.temperatureMode;
    // The 'g' format shortens large values: 1234567 shows as 1.23457e+06.
    return s.temperatureMode + QStringLiteral(" : ") + QString::number(s.temperature, 'g', 6);
}

QList<QStandardItem*> cells(const Rows& rows, int i, const QString& temperature) {
    QList<QStandardItem*> row{new QStandardItem(rows.boreholes[size_t(i)]),
                              new QStandardItem(QString::number(rows.indices[size_t(i)])),
                              new QStandardItem(temperature)};
    for (QStandardItem* cell : row)
        cell->setEditable(false);
    return row;
}

QStandardItemModel* setUpTable(QTableView* view) {
    // setModel takes no ownership, so the view is made the parent to delete the model.
    auto* model = new QStandardItemModel(0, 3, view);
    model->setHorizontalHeaderLabels({QCoreApplication::translate("SegmentTemperatures", "Borehole Name"),
                                      QCoreApplication::translate("SegmentTemperatures", "Segment Index"),
                                      QCoreApplication::translate("SegmentTemperatures", "Temperature")});
    view->setModel(model);
    view->setAlternatingRowColors(true);
    return model;
}

bool edit(Rows& rows, int r, QStandardItemModel* table, QWidget* parent, QWidget* inputForm) {
    // A row out of range, such as -1, opens no dialog.
    if (r < 0 || r >= int(rows.segments.size())) return false;
    Segment copy = rows.segments[size_t(r)];
    SegmentTemperatureDlg dialog(&copy, parent, inputForm);
    if (dialog.exec() != QDialog::Accepted) return false;
    rows.segments[size_t(r)] = copy;
    table->removeRow(r);
    table->insertRow(r, cells(rows, r, text(copy)));
    return true;
}

// k runs on across boreholes: after a first borehole of 2 segments, row 2 goes to the second one's
// first segment. Whole segments are assigned, not the temperature alone.
void writeInto(morvellattice::ModelData& model, const Rows& rows) {
    size_t k = 0;
    for (morvellattice::HfBorehole& b : model.boreholes)
        for (Segment& s : b.segments)
            if (k < rows.segments.size()) s = rows.segments[k++];
}

} // namespace SegmentTemperatures
