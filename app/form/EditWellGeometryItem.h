#pragma once
// Table controller of the model's well trajectories (wellGeometryTableView), keyed
// by the name in the first column. Adding and editing run WellGeometryDlg
// (a cancelled edit restores the record, whose stages that dialog changes at
// once); building runs WellBuildDlg for each selected row on a working copy
// of its trajectory and builds the borehole from it, so the stored
// trajectory keeps its own name, origin and coordinate flag.

#include "GuiItem.h"

#include <QObject>

#include <string>

namespace morvellattice {
class WellGeometry;
}

class EditWellGeometryItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    EditWellGeometryItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}
    ~EditWellGeometryItem() override;

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    // For each selected row, bottom row first: the build dialog, then (when
    // accepted) the built data of earlier builds deleted if asked, and the
    // borehole built; the row's second cell then reads "yes" until the table
    // is filled again. Emits updateHFPage when anything was built; without a
    // selection it warns and builds nothing.
    void buildTrajectories();
    // Removes the joint sets, histories and resolution domains made by
    // trajectory builds; boreholes and everything else stay.
    static void deleteWellTrajectoryBuiltData(morvellattice::ModelData* model);

    QList<QStandardItem*> buildRow(const morvellattice::WellGeometry& record) const;
    // The row of a record stored elsewhere (an import), at the end.
    void appendRecordRow(const morvellattice::WellGeometry& record);
    // A trajectory read from text: stored under its name (a name in use
    // keeps its record), its row appended, the dataset marked changed.
    void addImported(const morvellattice::WellGeometry& record);

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    // Boreholes were built from trajectories.
    void updateHFPage();
    // From the destructor, when trajectories were added, edited, deleted,
    // cloned or built.
    void wellGeometryPropertyChanged();

private:
    // The record of a row, by the name in its first cell.
    std::string rowName(int row) const;
    // Sets modified and marks the dataset changed at once.
    void markChanged();

    bool modified = false;
};
