#pragma once
// Table controller of the model's simulation sequences (simSequenceTableView),
// with the rows, add, edit and moves of SimSequenceTable (dialogs/). Every
// change is reported to the form.

#include "dialogs/SimSequenceTable.h"

#include <QObject>

class QWidget;

class SimSequenceItem : public QObject, public SimSequenceTable {
    Q_OBJECT

public:
    SimSequenceItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), SimSequenceTable(model, fieldUnits) {}
    ~SimSequenceItem() override;

    void setupTable(QWidget* view) override;
    void populate() override { appendSequenceRows(); }
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    // Move the largest selected sequence one place up or down, in the table
    // and in the model; without a selection a warning.
    void moveUp();
    void moveDown();

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    // From the destructor, when sequences were deleted, moved or edited.
    void simSequencePropertyChanged();

protected:
    QVector<morvellattice::SimSequence>* sequences() const override;

private:
    bool modified = false;
};
