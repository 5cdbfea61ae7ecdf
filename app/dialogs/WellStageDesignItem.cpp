#include "WellStageDesignItem.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QMessageBox>
#include <QStandardItem>

using morvellattice::StageMeasureDepth;

void WellStageDesignItem::setupTable(QWidget* view) {
    headerLabels << (fieldUnits ? tr("Stage Name") : tr("Name")) << tr("Stg. Design")
                 << valueHeaders(fieldUnits, false);
    GuiItem::setupTable(view);
}

QList<QStandardItem*> WellStageDesignItem::buildRow(const StageMeasureDepth& stage) const {
    return QList<QStandardItem*>{cell(stage.stageName)} + stageCells(modelData, stage, false);
}

QVector<StageMeasureDepth>* WellStageDesignItem::placements() const { return record_ ? &record_->stages : nullptr; }

void WellStageDesignItem::addRow() {
    if (!record_ || !modelData) return;
    if (modelData->stageDesigns.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Stage design"),
                             tr("You must define 'Stage Design' records: select menu option 'Resources/Stage Design'"),
                             QMessageBox::Ok);
        return;
    }
    addPlacement();
}

void WellStageDesignItem::cloneRows() {
    clonePlacements([](StageMeasureDepth& copy) { copy.stageName = cloneName(copy.stageName); });
}
