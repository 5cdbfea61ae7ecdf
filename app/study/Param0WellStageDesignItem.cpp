/*
 * Shows the stages of one stage-design file as rows and shifts the selected ones in depth, working
 * directly on the list inside file_.
 */
#include "Param0WellStageDesignItem.h"

#include <QStandardItem>

using morvellattice::Param0BoreholeStageDesign;

void Param0WellStageDesignItem::setupTable(QWidget* view) {
    headerLabels << tr("Borehole Name") << tr("Stage Name") << tr("Stage Design") << valueHeaders(fieldUnits, true);
    GuiItem::setupTable(view);
    setColumnWidths({100, 80, 100, 100, 80, 90, 75, 75, 75, 75, 57, 57, 57});
}

QList<QStandardItem*> Param0WellStageDesignItem::buildRow(const Param0BoreholeStageDesign& record) const {
    QList<QStandardItem*> cells{cell(record.boreholeName)};
    // The stage name is added only when stageCells returns more than one cell; a single cell
    // directly follows the borehole name.
    QList<QStandardItem*> stage = stageCells(modelData, record.stageMeasureDepth, true);
    if (stage.size() > 1) cells << cell(record.stageMeasureDepth.stageName);
    return cells + stage;
}

void Param0WellStageDesignItem::slideSelectedStages(const double& offset) {
    // Rows beyond the list are skipped. An offset of -10 moves a stage from 2500 to 2490.
    if (file_)
        for (int r : selectedRowsDescending())
            if (r < file_->boreholeStageDesign.size())
                file_->boreholeStageDesign[r].stageMeasureDepth.measuredDepth += offset;
    refresh();
}
