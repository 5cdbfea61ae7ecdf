/*
 * Shows a segment's clusters as table rows and passes adding and editing to ClusterDlg, which
 * changes segment->clusters itself. After an accepted dialog the row is rebuilt from the stored
 * cluster. A row's number serves as the index into segment->clusters, so the table and the list
 * must keep the same order.
 */
#include "ClusterGuiItem.h"

#include "ClusterDlg.h"

#include "model/WellRecords.h"

#include <QStandardItem>
#include <QTableView>

using morvellattice::ClusterSpecification;

// The labels, the widths and the cells of buildRow are matched by position, eight of each; a new
// column has to be added to all three and to both label lists.
void ClusterGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << QStringList{tr("Stage"), tr("East(ft)"),   tr("North(ft)"),        tr("Up(ft)"),
                                    tr("Shape"), tr("Radius(ft)"), tr("Dist. start (ft)"), tr("No. Perf")};
    else
        headerLabels << QStringList{tr("Stage"), tr("East(m)"),    tr("North (m)"),       tr("Up (m)"),
                                    tr("Shape"), tr("Radius (m)"), tr("Dist. start (m)"), tr("No. Perf")};
    GuiItem::setupTable(view);
    setColumnWidths({35, 50, 50, 50, 40, 50, 70, 60});
}

QList<QStandardItem*> ClusterGuiItem::buildRow(const ClusterSpecification& c) const {
    // Three decimals for display: 12.34567 is shown as 12.346, while the cluster keeps its full
    // value.
    const auto fixed = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 3)); };
    return {cell(c.stageName),
            fixed(c.originEast),
            fixed(c.originNorth),
            fixed(c.originUp),
            cell(c.shape == ClusterSpecification::Cylindrical ? QStringLiteral("Cylinder") : QStringLiteral("Sphere")),
            fixed(c.radius),
            fixed(c.distanceFromSegmentStart),
            cell(QString::number(c.numberOfPerforations))};
}

// Appends without emptying the table first, so a second call on a filled table would show the
// clusters twice.
void ClusterGuiItem::populate() {
    if (!segment) return;
    for (const ClusterSpecification& c : segment->clusters)
        appendRow(buildRow(c));
}

void ClusterGuiItem::addRow() {
    ClusterDlg dialog(editable, modelData, -1, segment, &defaultRadius, fieldUnits, tableView, inputForm());
    // The dialog has appended the new cluster by the time exec returns, so it is the last one in
    // the list.
    if (dialog.exec() == QDialog::Accepted && segment && !segment->clusters.empty())
        appendRow(buildRow(segment->clusters.back()));
    reportChange();
}

void ClusterGuiItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    if (segment && row >= 0 && row < int(segment->clusters.size())) {
        // The radius passed here goes unused, since the dialog reads it only for a negative row.
        ClusterDlg dialog(editable, modelData, row, segment, &defaultRadius, fieldUnits, tableView, inputForm());
        if (dialog.exec() == QDialog::Accepted) replaceRow(row, buildRow(segment->clusters[row]));
    }
    reportChange();
}

void ClusterGuiItem::deleteRows() {
    if (segment) eraseSelected(segment->clusters, [](int) {});
    reportChange();
}

void ClusterGuiItem::cloneRows() {
    if (segment)
        appendCopiesOfSelected(
            segment->clusters, [this](const ClusterSpecification& c) { return buildRow(c); }, [](auto&) {});
    reportChange();
}
