#pragma once
// Table controller of the model's local resolution domains (resolutionSpecTableView);
// the simulation sequences keep one copy of every domain at the same index.

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
struct ResolutionSpecification;
}

class ResolutionSpecGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    ResolutionSpecGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing a record open its dialog, which comes with the
    // record dialogs; until then they change nothing.
    void addRow() override {}
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::ResolutionSpecification& record) const;

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }
};
