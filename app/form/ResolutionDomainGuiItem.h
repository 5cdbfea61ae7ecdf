#pragma once
// Table controller of the model's local resolution domains (resolutionSpecTableView);
// the simulation sequences and the batch steps keep one copy of every domain
// at the same index.

#include "GuiItem.h"

#include "model/DomainRecords.h"

#include <QObject>

class ResolutionSpecGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    ResolutionSpecGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing run ResolutionSpecDlg; an accepted new domain is
    // also appended to the simulation sequences. An edit warns when the
    // sequences keep their own domain lists.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    // Nests the one selected closed rectangular domain in layers of
    // coarser resolution (AddNestSeamDlg, ModelData::addNestDomains): the
    // layers are appended to the model, the table and the sequences; a
    // selection that does not fit is refused with a warning.
    void nestSelected();

    QList<QStandardItem*> buildRow(const morvellattice::ResolutionSpecification& record) const;

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    // The batch steps keep their own lists of the domains, in the model's
    // order: a domain added (or cloned) here and a row removed here.
    void domainAppended(morvellattice::ResolutionSpecification domain);
    void domainRemoved(int row);
};
