#pragma once
// Table controller of the rows of one pumping schedule: a working copy of
// the rows (scheduleRows), one read-only row per record. Rows are added and
// edited only through PumpingScheduleItemDlg; changed() follows every
// accepted add or edit and every delete or clone that had rows selected.
// The numbers are shown as held (three decimals); the field-units flag picks
// the header and unit texts only.

#include "dialogs/GuiItem.h"

#include "model/WellRecords.h"

#include <QObject>

#include <vector>

class PumpingScheduleItems : public QObject, public GuiItem {
    Q_OBJECT

public:
    // editable is handed to every row dialog (false: its inputs are
    // disabled). inputForm: the model-input form the row dialog tells of an
    // accepted row (null when none).
    PumpingScheduleItems(bool editable, morvellattice::ModelData* model, bool fieldUnits, QObject* parent,
                         QWidget* inputForm = nullptr);

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    QList<QStandardItem*> buildRow(const morvellattice::InjectionRate& row) const;

    std::vector<morvellattice::InjectionRate> scheduleRows;
    bool rowsEditable;

signals:
    void changed();

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    QWidget* inputForm_;
};
