#pragma once
// Table controller of the model's joint sets (featJointSetTableView).

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
class JointSet;
}

class JointsetGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    JointsetGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // A new statistical set through JointsetDlg, its row appended when saved.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::JointSet& record) const;
    // Sets read from DFN or rectangular-joint files, and statistical sets
    // with single joints, are refused with a warning.
    static bool checkEditable(const morvellattice::JointSet& set);
    // JointsetDlg in initial-cracks mode: a row for every set it appended.
    void addInitialCracks();

public slots:
    // The set of the row in JointsetDlg (when checkEditable lets it), its
    // row rebuilt when saved.
    void editRow(const QModelIndex& idx) override;
};
