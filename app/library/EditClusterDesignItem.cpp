/*
 * Supplies the cluster-design specifics to the shared library table: the model collection to work
 * on, the nine column headings and the cells of a row. Headings, widths and cells match by
 * position, so a new column has to go into all three at the same place. The change mark is read at
 * destruction and turned into one signal.
 */
#include "EditClusterDesignItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

namespace {

QString yesNo(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }
QString f5(double v) { return QString::number(v, 'f', 5); }

} // namespace

EditClusterDesignItem::~EditClusterDesignItem() {
    // Emitted from the destructor body, while the QObject base and its connections still exist.
    if (changed) emit clusterDesignPropertyChanged();
}

EditClusterDesignItem::Library* EditClusterDesignItem::library() const {
    return modelData ? &modelData->clusterDesigns : nullptr;
}

void EditClusterDesignItem::setupTable(QWidget* view) {
    // The unit system picks the label alone; buildRow prints the stored radius unconverted.
    headerLabels << tr("Name") << tr("Shape") << (fieldUnits ? tr("Radius(ft)") : tr("Radius(m)")) << tr("Inst. Joint")
                 << tr("Joint Fact.") << tr("Press. Hist.") << tr("FRate. Hist.") << tr("Fract. Hist.")
                 << (fieldUnits ? tr("Vol. Hist.") : tr("Fract. Vol."));
    GuiItem::setupTable(view);
    setColumnWidths({80, 80, 80, 80, 80, 80, 80, 80, 80});
}

QList<QStandardItem*> EditClusterDesignItem::buildRow(const morvellattice::ClusterDesign& r) const {
    // Every shape other than Cylindrical is shown as Sphere.
    const bool cylinder = r.cluster.shape == morvellattice::ClusterSpecification::Cylindrical;
    return {cell(QString::fromStdString(r.name)),
            cell(cylinder ? QStringLiteral("Cylinder") : QStringLiteral("Sphere")),
            cell(f5(r.cluster.radius)),
            cell(yesNo(r.installJoint)),
            cell(f5(r.jointRadiusFactor)),
            cell(yesNo(r.clusterPressureHistory)),
            cell(yesNo(r.clusterFlowRateHistory)),
            cell(yesNo(r.clusterFractureAreaHistory)),
            cell(yesNo(r.clusterVolumeHistory))};
}
