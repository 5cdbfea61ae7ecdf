/*
 * Builds the captions and cells shared by the stage-placement tables. Each row joins a placement's
 * own name and depth with values read from the model's design library, so a later change to a
 * design shows only once the row is rebuilt. The order of captions and cells has to be kept the
 * same in both functions.
 */
#include "StagePlacementItem.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QCoreApplication>
#include <QStandardItem>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("StagePlacementItem", text); }
} // namespace

// Gives 8 captions, or 10 with width, while stageCells gives 9 or 11 cells: the caption for the
// design name has to come from the caller.
QStringList StagePlacementCells::valueHeaders(bool fieldUnits, bool withWidth) {
    QStringList labels{fieldUnits ? tr("Measuerd Depth (ft)") : tr("Measuerd Depth (m)"),
                       tr("Cluster design"),
                       tr("# clusters"),
                       tr("Spacing"),
                       tr("Apply VAR"),
                       fieldUnits ? tr("Resolution(in)") : tr("Resolution(cm)"),
                       fieldUnits ? tr("Res. Len(ft)") : tr("Res. Len(m)"),
                       fieldUnits ? tr("Res. Hgt(ft)") : tr("Res. Hgt(m)")};
    if (withWidth) labels << tr("Over. wid.") << (fieldUnits ? tr("Res. Wid(ft)") : tr("Res. Wid(m)"));
    return labels;
}

QList<QStandardItem*> StagePlacementCells::stageCells(const morvellattice::ModelData* model,
                                                      const morvellattice::StageMeasureDepth& stage, bool withWidth) {
    // Both branches need the same iterator type. The default-made iterator is not used, because
    // the next test checks the model first.
    const auto found = model ? model->stageDesigns.constFind(stage.stageDesignName)
                             : QMap<QString, morvellattice::StageDesign>::const_iterator();
    // A single cell comes back here, so callers cannot count on a full row.
    if (!model || found == model->stageDesigns.constEnd()) return {cell(tr("Invalid stage design name"))};
    const morvellattice::StageDesign& d = found.value();
    // A depth of 1234.5678 is shown as 1234.568.
    const auto fixed = [](double v) { return cell(QString::number(v, 'f', 3)); };
    const auto flag = [](bool on) { return cell(on ? QStringLiteral("yes") : QStringLiteral("no")); };
    QList<QStandardItem*> cells{cell(stage.stageDesignName),
                                fixed(stage.measuredDepth),
                                cell(QString::fromStdString(d.clusterDesignName)),
                                cell(QString::number(d.numberOfClusters)),
                                fixed(d.spacingBetweenClusters),
                                flag(d.installVariableResolution),
                                fixed(d.resolution()),
                                fixed(d.resolutionLength()),
                                fixed(d.resolutionHeight())};
    if (withWidth) cells << flag(d.overrideWidth) << fixed(d.resolutionWidth());
    return cells;
}
