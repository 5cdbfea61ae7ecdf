#include "WellStageDesignItem.h"

#include "WellStageDesignDlg.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>

using morvellattice::StageMeasureDepth;

void WellStageDesignItem::setupTable(QWidget* view) {
    headerLabels << (fieldUnits ? tr("Stage Name") : tr("Name")) << tr("Stg. Design")
                 << (fieldUnits ? tr("Measuerd Depth (ft)") : tr("Measuerd Depth (m)")) << tr("Cluster design")
                 << tr("# clusters") << tr("Spacing") << tr("Apply VAR")
                 << (fieldUnits ? tr("Resolution(in)") : tr("Resolution(cm)"))
                 << (fieldUnits ? tr("Res. Len(ft)") : tr("Res. Len(m)"))
                 << (fieldUnits ? tr("Res. Hgt(ft)") : tr("Res. Hgt(m)"));
    GuiItem::setupTable(view);
}

QList<QStandardItem*> WellStageDesignItem::stageCells(const morvellattice::ModelData* model,
                                                      const StageMeasureDepth& stage) {
    const auto found = model ? model->stageDesigns.constFind(stage.stageDesignName)
                             : QMap<QString, morvellattice::StageDesign>::const_iterator();
    if (!model || found == model->stageDesigns.constEnd()) return {cell(tr("Invalid stage design name"))};
    const morvellattice::StageDesign& d = found.value();
    const auto fixed = [](double v) { return cell(QString::number(v, 'f', 3)); };
    const auto flag = [](bool on) { return cell(on ? QStringLiteral("yes") : QStringLiteral("no")); };
    return {cell(stage.stageDesignName),
            fixed(stage.measuredDepth),
            cell(QString::fromStdString(d.clusterDesignName)),
            cell(QString::number(d.numberOfClusters)),
            fixed(d.spacingBetweenClusters),
            flag(d.installVariableResolution),
            fixed(d.resolution()),
            fixed(d.resolutionLength()),
            fixed(d.resolutionHeight())};
}

QList<QStandardItem*> WellStageDesignItem::buildRow(const StageMeasureDepth& stage) const {
    return QList<QStandardItem*>{cell(stage.stageName)} + stageCells(modelData, stage);
}

void WellStageDesignItem::populate() {
    if (!record_) return;
    for (const StageMeasureDepth& stage : record_->stages)
        appendRow(buildRow(stage));
}

void WellStageDesignItem::addRow() {
    if (!record_ || !modelData) return;
    if (modelData->stageDesigns.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Stage design"),
                             tr("You must define 'Stage Design' records: select menu option 'Resources/Stage Design'"),
                             QMessageBox::Ok);
        return;
    }
    StageMeasureDepth stage;
    WellStageDesignDlg dlg(modelData, &stage, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) return;
    record_->stages.append(stage);
    appendRow(buildRow(stage));
}

void WellStageDesignItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    if (!record_ || row < 0 || row >= record_->stages.size()) return;
    StageMeasureDepth stage = record_->stages[row];
    WellStageDesignDlg dlg(modelData, &stage, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) return;
    record_->stages[row] = stage;
    replaceRow(row, buildRow(stage));
}

void WellStageDesignItem::deleteRows() {
    if (record_) eraseSelected(record_->stages, [](int) {});
}

void WellStageDesignItem::cloneRows() {
    if (!record_) return;
    appendCopiesOfSelected(
        record_->stages, [this](const StageMeasureDepth& s) { return buildRow(s); },
        [](StageMeasureDepth& copy) { copy.stageName = cloneName(copy.stageName); });
}
