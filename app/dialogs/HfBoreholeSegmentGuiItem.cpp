/*
 * Shows a list of borehole segments as table rows, with row r standing for segments[r]. populate
 * fills the table from the list, while add and edit open a dialog on one segment and touch the
 * table only once it is accepted. Each of these paths turns a segment into cells through buildRow,
 * so a change to the display belongs there.
 */
#include "HfBoreholeSegmentGuiItem.h"

#include "HfBoreholeSegmentDlg.h"

#include <QStandardItem>
#include <QTableView>

using morvellattice::Segment;

void HfBoreholeSegmentGuiItem::setupTable(QWidget* view) {
    const QString u = fieldUnits ? QStringLiteral("(ft)") : QStringLiteral("(m)");
    // The labels, the widths set below and the cells of buildRow match by position, ten of each,
    // so a new column has to go into all three at the same place.
    headerLabels << tr("Start-X %1").arg(u) << tr("Start-Y %1").arg(u) << tr("Start-Z %1").arg(u)
                 << tr("End-X %1").arg(u) << tr("End-Y %1").arg(u) << tr("End-Z %1").arg(u) << tr("Stages")
                 << tr("MD %1").arg(u) << tr("# Clusters") << tr("Type");
    GuiItem::setupTable(view);
    setColumnWidths({90, 90, 90, 90, 90, 90, 90, 90, 90, 120});
}

QList<QStandardItem*> HfBoreholeSegmentGuiItem::buildRow(const Segment& s) {
    const auto fixed = [](double v) { return cell(QStringLiteral("%1").arg(v, 0, 'f', 3)); };
    // Joins the segment's own stage with those of its clusters, skipping empty names but keeping
    // repeats: "A" with clusters "", "B" and "B" gives "A,B,B".
    QString stages = s.tunnelStageName;
    for (const morvellattice::ClusterSpecification& c : s.clusters) {
        if (c.stageName.isEmpty()) continue;
        if (!stages.isEmpty()) stages += QLatin1Char(',');
        stages += c.stageName;
    }
    QString type;
    if (s.type == Segment::OpenHole) type = QStringLiteral("Open-hole Comp.");
    if (s.type == Segment::PerforationTunnel) type = QStringLiteral("Perf. tunnel");
    return {fixed(s.start.x()), fixed(s.start.y()),     fixed(s.start.z()),
            fixed(s.end.x()),   fixed(s.end.y()),       fixed(s.end.z()),
            cell(stages),       fixed(s.measuredDepth), cell(QString::number(s.clusters.size())),
            cell(type)};
}

void HfBoreholeSegmentGuiItem::populate() {
    for (const Segment& s : segments)
        appendRow(buildRow(s));
}

Segment HfBoreholeSegmentGuiItem::newSegment() const {
    Segment s;
    if (!segments.empty()) s.start = segments.back().end;
    s.linerThickness = boreholeRadius;
    return s;
}

void HfBoreholeSegmentGuiItem::addRow() {
    Segment s = newSegment();
    HfBoreholeSegmentDlg dialog(geometryEditable, modelData, &s, &boreholeRadius, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    // The row is built before the move, since s may no longer hold its values afterwards.
    appendRow(buildRow(s));
    segments.push_back(std::move(s));
}

void HfBoreholeSegmentGuiItem::editRow(const QModelIndex& idx) {
    const int r = idx.row();
    // An invalid index has row -1 and is ignored here.
    if (r < 0 || r >= int(segments.size())) return;
    // The dialog gets a pointer into the vector, so segments must not grow or shrink while it is
    // open.
    HfBoreholeSegmentDlg dialog(geometryEditable, modelData, &segments[r], &boreholeRadius, fieldUnits, tableView);
    if (dialog.exec() == QDialog::Accepted) replaceRow(r, buildRow(segments[r]));
}

void HfBoreholeSegmentGuiItem::deleteRows() {
    eraseSelected(segments, [](int) {});
}

void HfBoreholeSegmentGuiItem::cloneRows() {
    appendCopiesOfSelected(
        segments, [](const Segment& s) { return buildRow(s); }, [](auto&) {});
}
