#pragma once
// Table controller of the model's simulation-sequence library
// (simSequenceresourceTableView): one row per entry, in name order at first;
// add and edit run SimSequenceResourceDlg, delete and clone act on the
// selected rows. When destroyed after a change it emits
// simSequencePropertyChanged once.

#include "form/GuiItem.h"

#include <QObject>

namespace morvellattice {
struct SimSequence;
}

class SimSequenceIResourcetem : public QObject, public GuiItem {
    Q_OBJECT

public:
    SimSequenceIResourcetem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}
    ~SimSequenceIResourcetem() override;

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::SimSequence& record) const;
    // Appends the record's row; the library and the change mark stay.
    void appendRecordRow(const morvellattice::SimSequence& record) { appendRow(buildRow(record)); }
    bool isChanged() const { return libraryChanged; }

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    void simSequencePropertyChanged();

private:
    QString nameAt(int row) const;
    bool libraryChanged = false;
};
