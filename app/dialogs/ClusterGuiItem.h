#pragma once
// Table controller of the clusters of one borehole segment (the segment
// dialog's cluster table): one row per cluster of segment->clusters, added
// and edited through ClusterDlg. Every operation, a cancelled dialog or an
// empty selection included, tells the model-input form of a change.

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
struct ClusterSpecification;
struct Segment;
} // namespace morvellattice

class ClusterGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    ClusterGuiItem(bool editable, morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), editable(editable) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::ClusterSpecification& cluster) const;

    // Set by the owner before setupTable.
    morvellattice::Segment* segment = nullptr;
    double defaultRadius = 0.2;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    bool editable;
};
