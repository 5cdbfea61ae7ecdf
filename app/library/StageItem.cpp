#include "StageItem.h"

#include "DatasetImport.h"

#include "dialogs/StageDesignDlg.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

using morvellattice::StageDesign;

namespace {

QString f3(double v) { return QString::number(v, 'f', 3); }
QString yesNo(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }

} // namespace

StageItem::Library* StageItem::library() const { return modelData ? &modelData->stageDesigns : nullptr; }

QString StageItem::nameAt(int row) const { return firstCell(row); }

void StageItem::setupTable(QWidget* view) {
    headerLabels << tr("Name") << tr("Cluster design") << tr("# clusters") << tr("Spacing") << tr("Apply VAR")
                 << (fieldUnits ? tr("Resolution(in)") : tr("Resolution(cm)"))
                 << (fieldUnits ? tr("Res. Len(ft)") : tr("Res. Len(m)"))
                 << (fieldUnits ? tr("Res. Hgt(ft)") : tr("Res. Hgt(m)")) << tr("Over. wid.")
                 << (fieldUnits ? tr("Res. Wid(ft)") : tr("Res. Wid(m)"));
    GuiItem::setupTable(view);
    setColumnWidths({120, 90, 90, 80, 100, 80, 80, 80, 80, 80});
}

QList<QStandardItem*> StageItem::buildRow(const StageDesign& d) {
    return {cell(QString::fromStdString(d.name)),
            cell(QString::fromStdString(d.clusterDesignName)),
            cell(QString::number(d.numberOfClusters)),
            cell(f3(d.spacingBetweenClusters)),
            cell(yesNo(d.installVariableResolution)),
            cell(f3(d.resolution())),
            cell(f3(d.resolutionLength())),
            cell(f3(d.resolutionHeight())),
            cell(yesNo(d.overrideWidth)),
            cell(f3(d.resolutionWidth()))};
}

void StageItem::populate() {
    if (Library* lib = library())
        for (const StageDesign& d : qAsConst(*lib))
            appendRecordRow(d);
}

void StageItem::addRow() {
    Library* lib = library();
    if (!lib) return;
    StageDesign record;
    record.resolution() = 0.0;
    record.resolutionLength() = 0.0;
    record.resolutionHeight() = 0.0;
    record.resolutionWidth() = 0.0;
    record.resolutionDipDirection() = 0.0;
    record.resolutionDipDirectionType = StageDesign::FromSigma3;
    StageDesignDlg dialog(modelData, lib, &record, fieldUnits, false, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    appendRecordRow(record);
    lib->insert(QString::fromStdString(record.name), record);
    emit stageDesignsChanged();
}

// The dialog edits the library's own record; Cancel puts the copy back and
// a new name re-files the record.
void StageItem::editRow(const QModelIndex& idx) {
    Library* lib = library();
    if (!lib || !idx.isValid()) return;
    const QString key = nameAt(idx.row());
    auto it = lib->find(key);
    if (it == lib->end()) return;
    const StageDesign before = it.value();
    StageDesignDlg dialog(modelData, lib, &it.value(), fieldUnits, true, tableView);
    if (dialog.exec() != QDialog::Accepted) {
        it.value() = before;
        return;
    }
    replaceRow(idx.row(), buildRow(it.value()));
    const QString name = QString::fromStdString(it.value().name);
    if (name != key) {
        const StageDesign moved = it.value();
        lib->erase(it);
        lib->insert(name, moved);
    }
    emit stageDesignsChanged();
}

void StageItem::deleteRows() {
    Library* lib = library();
    if (!lib) return;
    const QList<int> rows = selectedRowsDescending();
    for (int r : rows) {
        const QString name = nameAt(r);
        lib->remove(name);
        modelData->deleteWellGeometryStageRecords(name);
        removeRow(r);
    }
    if (!rows.isEmpty()) emit stageDesignsChanged();
}

void StageItem::cloneRows() {
    Library* lib = library();
    if (!lib) return;
    const auto sameKey = [](const QString& name) { return name; };
    const auto rename = [](StageDesign& copy, const QString&) {
        copy.name = cloneName(copy.name);
        return QString::fromStdString(copy.name);
    };
    if (cloneSelectedRecords(*lib, sameKey, rename, [](const StageDesign& d) { return buildRow(d); }))
        emit stageDesignsChanged();
}

void StageItem::importFromDataset() {
    morvellattice::ModelData other;
    if (readOtherDataset(tableView, other)) importRecords(other);
}

void StageItem::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importRecords(other);
}

// Only the stage designs come: a design may name a cluster design this model lacks.
void StageItem::importRecords(const morvellattice::ModelData& other) {
    Library* lib = library();
    if (!lib) return;
    const int before = lib->size();
    ::importRecords(other.stageDesigns, *lib, [this](const StageDesign& d) { appendRecordRow(d); });
    if (lib->size() != before) emit stageDesignsChanged();
}
