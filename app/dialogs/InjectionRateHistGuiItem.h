#pragma once
// Table controller of a borehole's stage boundary-condition schedule in the
// borehole dialog. It works on a list of its own (schedule), which the
// dialog fills from the borehole and copies back on Save; rows are added
// and edited through InjectionRateDlg, and moved up and down.

#include "GuiItem.h"

#include "model/WellRecords.h"

#include <QObject>

#include <vector>

class InjectionRateHistGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    InjectionRateHistGuiItem(bool geometryEditable, morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), geometryEditable(geometryEditable) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    // The highest selected row changes place with the one above (below).
    void moveUp();
    void moveDown();

    QList<QStandardItem*> buildRow(const morvellattice::InjectionRate& row) const;
    // Appends one row to the table only.
    void appendTableRow(const morvellattice::InjectionRate& row) { appendRow(buildRow(row)); }

    std::vector<morvellattice::InjectionRate> schedule;
    // The borehole the owning dialog edits; its stages are offered.
    const morvellattice::HfBorehole* borehole = nullptr;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    void selectRow(int row);
    // The highest selected row; -1, after a warning, when none is selected.
    int highestSelectedRow(const char* direction) const;

    bool geometryEditable;
};
