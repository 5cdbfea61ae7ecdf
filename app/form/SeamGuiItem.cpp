/*
 * Manages the table of seams, in which row r stands for seams[r], a pointer the model owns. The
 * dialog, delete and clone paths change the vector and the rows alike, and buildRow writes the
 * text. Two other things depend on the seams: a history may refer to one by index, which can block
 * a deletion, and a flat-joint seam rules out the sub-grid, so updateSubGridEnabled runs after an
 * add, edit or delete.
 */
#include "SeamGuiItem.h"

#include "HfGui.h"

#include "dialogs/SeamEditDlg.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>

#include <algorithm>

void SeamGuiItem::setupTable(QWidget* view) {
    // The units choose the headings only; buildRow shows the stored lengths with no factor of its
    // own.
    if (fieldUnits)
        headerLabels << QStringList{tr("Name"),   tr("Material"), tr("Type-Shape"), tr("East(ft)"),     tr("North(ft)"),
                                    tr("Up(ft)"), tr("Dip"),      tr("Dip Dir"),    tr("Thickness(ft)")};
    else
        headerLabels << QStringList{tr("Name"),  tr("Material"), tr("Type-Shape"), tr("East(m)"),     tr("North(m)"),
                                    tr("Up(m)"), tr("Dip"),      tr("Dip Dir"),    tr("Thickness(m)")};
    GuiItem::setupTable(view);
    setColumnWidths({60, 60, 35, 35, 35, 35, 40, 40});
}

QList<QStandardItem*> SeamGuiItem::buildRow(const morvellattice::Seam& seam) const {
    static const char* const shapes[] = {"Retangular", "Cylinder", "Triangular"};
    const int shape = seam.shape();
    // Shapes 0 to 2 have a name and others give an empty one. Seam type 1 with shape 1 reads
    // "Closed volume seam, Cylinder".
    const QString shapeName = shape >= 0 && shape < 3 ? QString::fromLatin1(shapes[shape]) : QString();
    QStandardItem* kind =
        cell((seam.seamType() == 1 ? QStringLiteral("Closed volume seam, ") : QStringLiteral("Infinite plane seam, ")) +
             shapeName);
    // For a DXF seam the file name replaces the type and shape text built above, with a tooltip
    // because the name may be wider than the column.
    if (auto* dxf = dynamic_cast<const morvellattice::SeamDXF*>(&seam)) {
        kind->setText(QStringLiteral("Seam - DXF file '%1'").arg(dxf->filename));
        kind->setToolTip(kind->text());
    }
    const DVect3& o = seam.origin();
    return {cell(seam.label()),
            cell(QString::fromStdString(seam.material())),
            kind,
            cell(numberCell(o.x())),
            cell(numberCell(o.y())),
            cell(numberCell(o.z())),
            cell(numberCell(seam.dip())),
            cell(numberCell(seam.dipDirection())),
            cell(numberCell(seam.thickness()))};
}

void SeamGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::Seam* seam : modelData->seams)
        appendRow(buildRow(*seam));
}

void SeamGuiItem::addRow() {
    if (!modelData) return;
    SeamEditDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted || modelData->seams.empty()) return;
    appendRow(buildRow(*modelData->seams.back()));
    // The new seam may be the first with the flat-joint model, so the sub-grid permission is
    // worked out again.
    updateSubGridEnabled(hfGuiInstance);
}

void SeamGuiItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid() || idx.row() >= int(modelData->seams.size())) return;
    SeamEditDlg dialog(HfGui::noLatticeModel(), modelData, idx.row(), fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(*modelData->seams[size_t(idx.row())]));
    updateSubGridEnabled(hfGuiInstance);
}

void SeamGuiItem::deleteRows() {
    if (!modelData) return;
    const QList<int> rows = selectedRowsDescending();
    // A seam that a history accumulates its stimulated or fracture area on
    // stays, and so does every other selected seam.
    for (int r : rows) {
        const auto& histories = modelData->histories;
        for (size_t h = 0; h < histories.size(); ++h) {
            const morvellattice::History& history = histories[h];
            const bool areaKind = history.type >= morvellattice::History::StimulatedAreaTension &&
                                  history.type <= morvellattice::History::FractureArea;
            // The layer and the row are both counted from 0. The range test on type relies on the
            // area kinds being neighbours in the enum, ending with FractureArea.
            if (!history.accumulateByLayer || !areaKind || history.stimulatedAreaLayer != r) continue;
            // The message counts from 1: row 2 used by history 0 is shown as seam 3 in history 1.
            QMessageBox::warning(nullptr, QStringLiteral("Unable to deleting selected seam(s)"),
                                 QStringLiteral("Seam (%1-%2)  is used in history (%3-%4)\nYou must delete/change the "
                                                "history record before deleting seam records")
                                     .arg(r + 1)
                                     .arg(QString::fromStdString(modelData->seams[size_t(r)]->material()))
                                     .arg(h + 1)
                                     .arg(history.name));
            return;
        }
    }
    // Reached only when the check found no selected seam in use. The highest row goes first, so
    // that erasing it does not shift the rows still to be removed.
    for (int r : rows) {
        removeRow(r);
        delete modelData->seams[size_t(r)];
        modelData->seams.erase(modelData->seams.begin() + r);
    }
    updateSubGridEnabled(hfGuiInstance);
    reportChange();
}

void SeamGuiItem::cloneRows() {
    if (!modelData) return;
    // With rows 3 and 1 selected, the copy of 3 is appended before the copy of 1. Appending leaves
    // the selected indices as they are.
    for (int r : selectedRowsDescending()) {
        // A plain seam also for a DXF seam: its file and faces stay behind.
        auto* copy = new morvellattice::Seam;
        *copy = *modelData->seams[size_t(r)];
        // Set after the assignment, so that the new id is the one that stays: with seamIdCounter
        // at 3 the copy gets 4.
        copy->setSeamId(++modelData->seamIdCounter);
        modelData->seams.push_back(copy);
        appendRow(buildRow(*copy));
    }
    reportChange();
}

bool SeamGuiItem::hasFlatJointSeam(const morvellattice::ModelData* model) {
    // No model counts as having no flat-joint seam, which leaves the decision in
    // updateSubGridEnabled to the form's own setting.
    if (!model) return false;
    const auto& seams = model->seams;
    return std::any_of(seams.begin(), seams.end(), [](const morvellattice::Seam* seam) {
        return seam->springModel() == QLatin1String(morvellattice::Seam::flatJointModelName);
    });
}

void SeamGuiItem::updateSubGridEnabled(HfGui* form) {
    if (!form) return;
    // Either source is enough to forbid the sub-grid: the form's flat-joint model or a single seam
    // that uses it.
    form->allowSubGrid(!form->flatJointModelActive() && !hasFlatJointSeam(form->model()));
}
