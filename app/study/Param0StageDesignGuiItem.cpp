/*
 * Condenses each stage-design set into one summary row and gives the shared table code a pointer
 * to the study's own list.
 */
#include "Param0StageDesignGuiItem.h"

#include <QSet>
#include <QStandardItem>

void Param0StageDesignGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("File ID") << tr("Borehole name") << tr("Stage Name-Design") << QStringLiteral("Top");
    GuiItem::setupTable(view);
    setColumnWidths({80, 120, 120, 90});
}

QList<QStandardItem*> Param0StageDesignGuiItem::buildRow(const morvellattice::Param0StageDesign& record) const {
    // The set drops repeated borehole names but has no defined order, so the names may not follow
    // the stage order. Stages S1 with design A and S2 with design B, both on W1, show "W1" and
    // "S1-A,S2-B".
    QSet<QString> boreholes;
    QStringList stages;
    for (const morvellattice::Param0BoreholeStageDesign& placed : record.boreholeStageDesign) {
        boreholes.insert(placed.boreholeName);
        stages << placed.stageMeasureDepth.stageName + QLatin1Char('-') + placed.stageMeasureDepth.stageDesignName;
    }
    // The first stage in list order, which need not be the shallowest one.
    const double top =
        record.boreholeStageDesign.isEmpty() ? 0.0 : record.boreholeStageDesign.first().stageMeasureDepth.measuredDepth;
    return {cell(record.fileId), cell(QStringList(boreholes.values()).join(QLatin1Char(','))),
            cell(stages.join(QLatin1Char(','))), cell(numberCell(top))};
}

QVector<morvellattice::Param0StageDesign>* Param0StageDesignGuiItem::sets() const {
    return study ? &study->ppSetup().param0StageDesigns : nullptr;
}
