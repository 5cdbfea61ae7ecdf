#pragma once
// Table controller of the model's seams (featSeamTableView); deleting refuses a seam that a
// history accumulates by layer, and keeps the form's sub-lattice box off while
// a flat-joint seam or the flat-joint model is on.

#include "GuiItem.h"

#include <QObject>

class HfGui;

namespace morvellattice {
class Seam;
}

class SeamGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    SeamGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing run the seam dialog; an accepted one updates the
    // table and the sub-lattice box.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::Seam& record) const;
    // The sub-lattice box of the form is usable only while neither the
    // flat-joint box is ticked nor a seam uses the flat-joint spring model,
    // or while it is checked (so that it can be unchecked).
    static void updateSubGridEnabled(HfGui* form);
    // Some seam of the model (may be null) uses the flat joint model.
    static bool hasFlatJointSeam(const morvellattice::ModelData* model);

public slots:
    void editRow(const QModelIndex& idx) override;
};
