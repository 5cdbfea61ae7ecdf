/*
 * Gives each zone one number for the grid contour: getGridValue has the zone recompute its stress,
 * fetches the zone data, lets component pick a value from the stress tensor and converts it to psi
 * in field units. The names in getComponentNames stand in the order of the codes in component, so
 * the two must change together. A new delta setting from the check box, copy or restore goes
 * through setDeltaCurrentStored, which notifies the controls and asks for a new plot.
 */
#include "plotitems/sublattice/PlotItemSbStressContour.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include <QDataStream>

#include <cmath>

using namespace morvel3d;

namespace {
const QString blockName = QStringLiteral("PlotItemSbStressContour");
} // namespace

PlotItemSbStressContour::PlotItemSbStressContour(QObject* parent) : PlotItemGridContour(parent) {}

PlotItemSbStressContour::~PlotItemSbStressContour() = default;

QString PlotItemSbStressContour::getVariableNamesWithUnits(bool fieldUnits) const {
    return fieldUnits ? QStringLiteral("stress (psi)") : QStringLiteral("stress");
}

QString PlotItemSbStressContour::getComponentNames() const {
    return QStringLiteral("principal magnitude,principal maximun,principal intermediate,principal minimum,xx-stress,"
                          "xy-stress,xz-stress,yy-stress,yz-stress,zz-stress");
}

double PlotItemSbStressContour::component(const SymTensor& t, int c) {
    // Codes 0 to 3 share one eigenvalue computation, which codes 4 to 9 skip. Principal values (3,
    // 0, -4) give sqrt(9 + 0 + 16) = 5 for code 0, 3 for code 1 and -4 for code 3.
    if (c >= 0 && c <= 3) {
        // principal values, largest first
        const DVect3 p = t.getEigenInfo();
        switch (c) {
        case 0:
            return std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
        case 1:
            return p.x();
        case 2:
            return p.y();
        default:
            return p.z();
        }
    }
    switch (c) {
    case 4:
        return t.xx();
    case 5:
        return t.xy();
    case 6:
        return t.xz();
    case 7:
        return t.yy();
    case 8:
        return t.yz();
    case 9:
        return t.zz();
    default:
        return 0.0;
    }
}

double PlotItemSbStressContour::getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) {
    // The zone arrives as const but is worked on through a non-const pointer, so computeStress may
    // write to it. A null zone, or one without this interface, ends up as 0.
    auto* z = const_cast<morvellattice::IZoneExport*>(dynamic_cast<const morvellattice::IZoneExport*>(zone));
    if (!z) return 0.0;
    // the zone's stress is recomputed for every zone, whatever the variable
    z->computeStress(lattice, false);
    const morvellattice::IZoneData* data =
        z->fractureData(lattice, getFieldUnits(), false, nullptr, false, false, false);
    if (getContourBy() != 0 || !data) return 0.0;
    const double value = component(data->stressTensor(), getComponent());
    // Scaling after the component is picked equals scaling the tensor first, because the magnitude
    // and the principal values all grow in step with a positive factor.
    return getFieldUnits() ? value * morvellattice::units::psiPerPascal : value;
}

void PlotItemSbStressContour::setDeltaCurrentStored(bool on) {
    // Stops an unchanged value from causing a regenerate, and ends the round trip with the check
    // box, which both calls this slot and listens to its signal.
    if (on == deltaCurrentStored_) return;
    deltaCurrentStored_ = on;
    emit deltaCurrentStoredChanged(on);
    regenerateRequired(true);
}

void PlotItemSbStressContour::copy(const Entity* other) {
    PlotItemGridContour::copy(other);
    // For an item of another type the cast gives null, and only the base's part is copied.
    if (const auto* o = qobject_cast<const PlotItemSbStressContour*>(other))
        setDeltaCurrentStored(o->deltaCurrentStored_);
}

void PlotItemSbStressContour::reset(RenderTarget* target) { PlotItemGridContour::reset(target); }

void PlotItemSbStressContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItemGridContour::renderCaption(painter, legend);
    const morvellattice::ModelData* model = SbItemModel::description();
    if (!legend || !model) return;
    legend->add(painter, model->useFieldUnits ? QStringLiteral("Stress (psi)") : QStringLiteral("Stress (Pa)"), 2,
                true);
}

AWList PlotItemSbStressContour::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* delta = AttributeWidget::addRow(QStringLiteral("Current minus Stored"),
                                                     QStringLiteral("Plot current minus stored forces"), parent);
    delta->addBoolTool(deltaCurrentStored_);
    delta->addStretchTool(1);
    delta->boolConnect(this, SLOT(setDeltaCurrentStored(bool)), SIGNAL(deltaCurrentStoredChanged(bool)));
    list.append(delta);
    list.append(PlotItemGridContour::addControls(parent));
    return list;
}

void PlotItemSbStressContour::save(QDataStream& stream) const {
    PlotItemGridContour::save(stream);
    SaveBlock block(stream, 0, blockName);
    stream << deltaCurrentStored_;
}

void PlotItemSbStressContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItemGridContour::restore(stream);
        RestoreBlock block(stream, 0, blockName);
        // Read into a local first, so the member changes only after the stream check and the end
        // of the block have passed.
        bool delta = deltaCurrentStored_;
        stream >> delta;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setDeltaCurrentStored(delta);
    });
}
