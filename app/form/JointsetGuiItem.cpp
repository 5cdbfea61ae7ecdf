/*
 * Shows the model's joint sets as table rows and runs their dialogs, deletion and cloning. The
 * model holds the sets as owning pointers to different subclasses, so buildRow and checkEditable
 * choose their behaviour by dynamic_cast. Row r stands for jointSets[r]; new sets go to the end of
 * both lists, and a deletion takes the same index from both.
 */
#include "JointsetGuiItem.h"

#include "HfGui.h"

#include "dialogs/JointsetDlg.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>

namespace ml = morvellattice;

void JointsetGuiItem::setupTable(QWidget* view) {
    // The units change only the headings; buildRow writes the stored coordinates with no factor of
    // its own. The dip columns come last, so a set without dip can leave them out.
    if (fieldUnits)
        headerLabels << QStringList{tr("Descr."), tr("Label"), tr("East(ft)"), tr("North(ft)"),
                                    tr("Up(ft)"), tr("Dip"),   tr("Dip Dir")};
    else
        headerLabels << QStringList{tr("Descr."), tr("Label"), tr("East(m)"), tr("North(m)"),
                                    tr("Up(m)"),  tr("Dip"),   tr("Dip Dir")};
    GuiItem::setupTable(view);
    setColumnWidths({77, 70, 35, 35, 35, 35, 40});
}

QList<QStandardItem*> JointsetGuiItem::buildRow(const ml::JointSet& set) const {
    const QString description = QString::fromStdString(set.description);
    QString kind;
    const auto* stat = dynamic_cast<const ml::JointSetStat*>(&set);
    // The first matching class decides the text, and a set of no listed class gets an empty one.
    // The two-argument arg fills both places in one pass, so a %2 inside the description is not
    // replaced.
    if (dynamic_cast<const ml::JointSetDFN*>(&set))
        kind = QStringLiteral("DFN: %1 - File %2").arg(description, set.filename);
    else if (dynamic_cast<const ml::JointSetFracman*>(&set))
        kind = QStringLiteral("FRACMAN: %1 - File %2").arg(description, set.filename);
    else if (dynamic_cast<const ml::JointSetRect*>(&set))
        kind = QStringLiteral("Rectangular Joints: %1 - File %2").arg(description, set.filename);
    else if (dynamic_cast<const ml::JointSetDXF*>(&set))
        kind = QStringLiteral("Joint Set- DXF file '%1'").arg(set.filename);
    else if (stat) // the count of its single joints, as the words say
        kind = QStringLiteral("Joint Set has %1 joints - File %2").arg(stat->singleJoints.size()).arg(set.filename);
    QStandardItem* kindCell = cell(kind);
    kindCell->setToolTip(kind);
    const DVect3& p = set.referencePoint;
    QList<QStandardItem*> cells{kindCell, cell(set.label), cell(numberCell(p.x())), cell(numberCell(p.y())),
                                cell(numberCell(p.z()))};
    // A statistical set yields seven cells, the others five.
    if (stat) cells << cell(numberCell(stat->dipAngle.val())) << cell(numberCell(stat->dipDirection.val()));
    return cells;
}

void JointsetGuiItem::populate() {
    if (!modelData) return;
    for (const ml::JointSet* set : modelData->jointSets)
        appendRow(buildRow(*set));
}

bool JointsetGuiItem::checkEditable(const ml::JointSet& set) {
    const auto* stat = dynamic_cast<const ml::JointSetStat*>(&set);
    // FracMan and DXF sets pass this test, as does a statistical set whose singleJoints is empty.
    const bool imported = dynamic_cast<const ml::JointSetDFN*>(&set) || dynamic_cast<const ml::JointSetRect*>(&set) ||
                          (stat && !stat->singleJoints.empty());
    if (!imported) return true;
    QMessageBox::warning(nullptr, QStringLiteral("Unable to perform requested operation."),
                         QStringLiteral("This joint set was imported from file %1.\nYou can only edit or clone a joint "
                                        "set created using the joint built-in editor.")
                             .arg(set.filename));
    return false;
}

void JointsetGuiItem::addRow() {
    if (!modelData) return;
    JointsetDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, false, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted || modelData->jointSets.empty()) return;
    appendRow(buildRow(*modelData->jointSets.back()));
}

void JointsetGuiItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid() || idx.row() >= int(modelData->jointSets.size())) return;
    const int r = idx.row();
    if (!checkEditable(*modelData->jointSets[size_t(r)])) return;
    JointsetDlg dialog(HfGui::noLatticeModel(), modelData, r, fieldUnits, tableView, false, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(r, buildRow(*modelData->jointSets[size_t(r)]));
}

void JointsetGuiItem::addInitialCracks() {
    if (!modelData) return;
    JointsetDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, true, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted || !tableView) return;
    // The row count is read once, as the index of the first set without a row: with 4 rows and 6
    // sets, the loop adds rows for sets 4 and 5. This holds only if the table had one row per set
    // before the dialog.
    for (size_t i = size_t(tableView->model()->rowCount()); i < modelData->jointSets.size(); ++i)
        appendRow(buildRow(*modelData->jointSets[i]));
}

void JointsetGuiItem::deleteRows() {
    if (!modelData) return;
    auto& sets = modelData->jointSets;
    // Rows must go from the highest down, since each erase shifts the later ones: deleting 4 first
    // leaves index 2 still valid.
    for (int r : selectedRowsDescending()) {
        removeRow(r);
        // The clusters' fluid nodes no longer name the deleted set.
        const auto id = uint32_t(sets[size_t(r)]->itemId);
        for (ml::HfBorehole& borehole : modelData->boreholes)
            for (ml::Segment& segment : borehole.segments)
                for (ml::ClusterSpecification& cluster : segment.clusters)
                    cluster.jointSetIncludeList.erase(id);
        // The id had to be read before this delete, as the set no longer exists after it.
        delete sets[size_t(r)];
        sets.erase(sets.begin() + r);
    }
    reportChange();
}

void JointsetGuiItem::cloneRows() {
    if (!modelData) return;
    auto& sets = modelData->jointSets;
    for (int r : selectedRowsDescending()) {
        const ml::JointSet& set = *sets[size_t(r)];
        // A refused row is skipped after its warning; the other rows are still cloned.
        if (!checkEditable(set)) continue;
        // Statistical and DXF sets are copied whole; FracMan sets are not.
        if (!dynamic_cast<const ml::JointSetStat*>(&set) && !dynamic_cast<const ml::JointSetDXF*>(&set)) continue;
        ml::JointSet* copy = set.clone();
        // The copy needs an id of its own, because deleteRows removes cluster references by id:
        // with lastJointSetId at 7 the copy gets 8. The reference to the source stays valid
        // through push_back, as the vector holds pointers.
        copy->itemId = ++modelData->lastJointSetId;
        sets.push_back(copy);
        appendRow(buildRow(*copy));
    }
    reportChange();
}
