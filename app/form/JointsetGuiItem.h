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
    // Adding and editing a record open its dialog, which comes with the
    // record dialogs; until then they change nothing.
    void addRow() override {}
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::JointSet& record) const;
    // Sets read from DFN or rectangular-joint files, and statistical sets
    // with single joints, are refused with a warning.
    static bool checkEditable(const morvellattice::JointSet& set);

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }
};
