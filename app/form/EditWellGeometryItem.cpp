/*
 * Runs the table of well trajectories, whose records live in the model under their names, and
 * builds boreholes from the selected ones. A row finds its record through the name in its first
 * cell, so name, cell and key have to agree after each operation. Changes go through markChanged,
 * which tells the dataset at once and sets a flag for the destructor's signal. Building works on a
 * copy of the record and ends with one signal that lets the form reread its tables.
 */
#include "EditWellGeometryItem.h"

#include "dialogs/WellBuildDlg.h"
#include "dialogs/WellGeometryDlg.h"

#include "core/Kernel.h"
#include "model/History.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include <QMessageBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

EditWellGeometryItem::~EditWellGeometryItem() {
    // modified is set by changes and not reset, so one signal at the end stands for all of them.
    if (modified) emit wellGeometryPropertyChanged();
}

void EditWellGeometryItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Well Name"), tr("Radius"),     tr("Origin-X"), tr("Origin-Y"),
                                tr("Origin-Z"),  tr("# segments"), tr("# stages")};
    GuiItem::setupTable(view);
    setColumnWidths({65, 35, 60, 60, 60, 50, 50});
}

QList<QStandardItem*> EditWellGeometryItem::buildRow(const morvellattice::WellGeometry& well) const {
    const auto fixed = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 5)); };
    // The last two cells are counts of survey stations and stages, not values to edit in place.
    return {cell(QString::fromUtf8(well.name.c_str())),
            fixed(well.radius),
            fixed(well.locationEast),
            fixed(well.locationNorth),
            fixed(well.locationTop),
            cell(QString::number(well.surveyStations.size())),
            cell(QString::number(well.stages.size()))};
}

void EditWellGeometryItem::populate() {
    if (!modelData) return;
    for (const auto& entry : modelData->wellGeometries)
        appendRow(buildRow(entry.second));
}

// Rows are tied to their trajectory by the name in the first column. What was
// built from a trajectory stays in the model when it is deleted.
namespace {
std::string keyOf(const QString& name) { return name.toStdString(); }
} // namespace

void EditWellGeometryItem::deleteRows() {
    // The dataset is marked only when eraseSelectedRecords reports that it removed something.
    if (modelData && eraseSelectedRecords(modelData->wellGeometries, keyOf)) markChanged();
}

void EditWellGeometryItem::cloneRows() {
    if (!modelData) return;
    // The new name goes into the copy and is returned as its key in one step, so the two cannot
    // differ.
    const auto rename = [](morvellattice::WellGeometry& copy, const std::string& key) {
        return copy.name = cloneName(key);
    };
    if (cloneSelectedRecords(modelData->wellGeometries, keyOf, rename,
                             [this](const morvellattice::WellGeometry& w) { return buildRow(w); }))
        markChanged();
}

void EditWellGeometryItem::appendRecordRow(const morvellattice::WellGeometry& record) { appendRow(buildRow(record)); }

// The dataset is marked changed at once: the trajectory table lives as long
// as the form, so a change told only when it goes would come after the
// program's close had found nothing to save.
void EditWellGeometryItem::addImported(const morvellattice::WellGeometry& record) {
    // emplace leaves an existing record alone and reports false; no second row with the same name
    // is then added.
    if (!modelData || !modelData->wellGeometries.emplace(record.name, record).second) return;
    appendRecordRow(record);
    markChanged();
}

void EditWellGeometryItem::markChanged() {
    modified = true;
    reportChange();
}

std::string EditWellGeometryItem::rowName(int row) const { return keyOf(firstCell(row)); }

void EditWellGeometryItem::addRow() {
    if (!modelData) return;
    morvellattice::WellGeometry record;
    // The dialog fills a local record, so a cancelled dialog leaves the model and the table
    // untouched.
    WellGeometryDlg dlg(modelData, false, &record, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) return;
    appendRecordRow(record);
    modelData->wellGeometries.emplace(record.name, record);
    markChanged();
}

// The dialog edits the stored record itself (its stage table at once), so a
// rejected dialog gets the backup back.
void EditWellGeometryItem::editRow(const QModelIndex& idx) {
    if (!modelData || !tableView || !idx.isValid()) return;
    const int row = idx.row();
    // The name is taken before the dialog runs, as the dialog may change it in the record and the
    // old one is needed to notice a rename.
    const std::string name = rowName(row);
    const auto found = modelData->wellGeometries.find(name);
    if (found == modelData->wellGeometries.end()) return;
    const morvellattice::WellGeometry backup = found->second;
    WellGeometryDlg dlg(modelData, true, &found->second, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) {
        found->second = backup;
        return;
    }
    replaceRow(row, buildRow(found->second));
    markChanged();
    // A renamed record has to move to its new key, or rowName would no longer find it. Renaming A
    // to B copies the record, erases key A and stores the copy under B; the copy comes first
    // because erase destroys the record that found points to.
    if (found->second.name != name) {
        const morvellattice::WellGeometry edited = found->second;
        modelData->wellGeometries.erase(found);
        modelData->wellGeometries[edited.name] = edited;
    }
}

void EditWellGeometryItem::deleteWellTrajectoryBuiltData(morvellattice::ModelData* model) {
    if (!model) return;
    // Joint sets are held by pointer, so the marked ones are deleted here and the list is rebuilt
    // from the rest. Leaving a deleted pointer in the list would make later readers use freed
    // memory. Null entries are kept.
    std::vector<morvellattice::JointSet*> kept;
    for (morvellattice::JointSet* j : model->jointSets) {
        if (j && j->fromWellTrajectoryBuild)
            delete j;
        else
            kept.push_back(j);
    }
    model->jointSets.assign(kept.begin(), kept.end());
    // Histories and resolution domains are held by value, so erasing them from their lists is
    // enough.
    auto& histories = model->histories;
    histories.erase(std::remove_if(histories.begin(), histories.end(),
                                   [](const morvellattice::History& h) { return h.fromWellTrajectoryBuild; }),
                    histories.end());
    auto& domains = model->resolutionSpecifications;
    domains.erase(
        std::remove_if(domains.begin(), domains.end(),
                       [](const morvellattice::ResolutionSpecification& d) { return d.fromWellTrajectoryBuild; }),
        domains.end());
}

void EditWellGeometryItem::buildTrajectories() {
    if (!modelData) return;
    const QList<int> rows = selectedRowsDescending();
    if (rows.isEmpty()) {
        QMessageBox::warning(tableView, tr("Atention: No rows selected"),
                             tr("You must select the well geometry rows that you want to process"), QMessageBox::Ok);
        return;
    }
    modified = true;
    bool builtAny = false;
    // Without a kernel the build gets a null output.
    morvel::IKernelOutput* out = morvellattice::Kernel::me_ ? morvellattice::Kernel::me_->output() : nullptr;
    for (int r : rows) {
        const auto found = modelData->wellGeometries.find(rowName(r));
        if (found == modelData->wellGeometries.end()) continue;
        morvellattice::WellGeometry copy = found->second;
        WellBuildDlg dlg(modelData->useFieldUnits, copy.usesGlobalCoordinate,
                         DVect3(copy.locationEast, copy.locationNorth, copy.locationTop),
                         QString::fromStdString(copy.name));
        if (dlg.exec() != QDialog::Accepted) continue;
        // Earlier built data goes before this row is built, so what the build below adds stays in
        // the model.
        if (dlg.deleteBuiltData()) deleteWellTrajectoryBuiltData(modelData);
        copy.name = dlg.name().toStdString();
        const DVect3 start = dlg.startPoint();
        copy.locationEast = start.x();
        copy.locationNorth = start.y();
        copy.locationTop = start.z();
        copy.usesGlobalCoordinate = dlg.useGlobalCoordinates();
        const double rotation = dlg.rotation();
        copy.build(out, modelData, dlg.useMeasureDepth(), rotation);
        if (auto* items = qobject_cast<QStandardItemModel*>(tableView->model()))
            if (QStandardItem* radius = items->item(r, 1)) radius->setText(QStringLiteral("yes"));
        builtAny = true;
    }
    // The signal comes once after the loop, so several built rows cause one refresh of the form's
    // tables.
    if (builtAny) emit updateHFPage();
}
