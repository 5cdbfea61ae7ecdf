#pragma once
// Table controller of the model's pumping-schedule library
// (pumpingScheduleTableView): one row per schedule in name order with its
// fluid, factor, row count and cumulative time, fluid and proppant volume.
// Adds and edits (double click, the library's own record) through
// PumpingScheduleDlg; a renamed schedule moves to its new key. Delete
// removes the selected schedules, clone copies them under a clone name.
// When destroyed after an add, edit, delete or clone (not an import) it
// emits pumpingSchedulePropertyChanged once.

#include "form/GuiItem.h"

#include "model/DesignRecords.h"

#include <QObject>

#include <string>

class EditPumpingScheduleItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    EditPumpingScheduleItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}
    ~EditPumpingScheduleItem() override;

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    QList<QStandardItem*> buildRow(const morvellattice::PumpingSchedule& schedule) const;
    // Appends the schedule's row; the library and the change mark stay.
    void appendRecordRow(const morvellattice::PumpingSchedule& schedule) { appendRow(buildRow(schedule)); }
    bool isChanged() const { return changed_; }

signals:
    void pumpingSchedulePropertyChanged();

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    std::string keyAt(int row) const;

    bool changed_ = false;
};
