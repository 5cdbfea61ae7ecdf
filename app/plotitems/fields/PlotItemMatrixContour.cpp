/*
 * Reduces each zone's matrix flow or pressure vector to the one number that colours its cell. The
 * item owns a reference pressure attribute, and a change in it asks for a regeneration. generate
 * refreshes that attribute before the base class runs, and getGridValue then reads it for pressure
 * values. copy, save and restore handle the grid contour's state first and the reference second.
 */
#include "PlotItemMatrixContour.h"

#include "plotitems/attributes/BlockRestore.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "zones/IZoneExport.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;
using morvellattice::OverrideRefMinStress;

namespace {

OverrideRefMinStress* makeReference() {
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    return model ? new OverrideRefMinStress(model->overrideMinStressReference, model->useFieldUnits)
                 : new OverrideRefMinStress(0.0, false);
}

} // namespace

PlotItemMatrixContour::PlotItemMatrixContour(QObject* parent)
    : PlotItemGridContour(parent), refMinStress_(makeReference()) {
    connect(refMinStress_, &OverrideRefMinStress::regenerateRequired, this, [this] { regenerateRequired(true); });
}

// The reference is created without a parent, so it is deleted here.
PlotItemMatrixContour::~PlotItemMatrixContour() { delete refMinStress_; }

QString PlotItemMatrixContour::getVariableNamesWithUnits(bool fieldUnits) const {
    return fieldUnits ? QStringLiteral("flow rate (Bbl/min),pressure (psi)") : getVariableNames();
}

double PlotItemMatrixContour::getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) {
    const auto* z = dynamic_cast<const morvellattice::IZoneExport*>(zone);
    // A null zone, or one without the export interface, gives NaN, which cannot be mistaken for a
    // computed 0.
    if (!z) return std::numeric_limits<double>::quiet_NaN();
    DVect3 v;
    // The numbers follow the order in getVariableNames: 0 is flow rate, 1 is pressure. Another
    // variable returns 0 without the reference.
    if (getContourBy() == 0)
        v = z->matrixFlowRateFlux(lattice, getFieldUnits());
    else if (getContourBy() == 1)
        v = z->relativeMatrixPressureFlux(lattice, getFieldUnits());
    else
        return 0.0;
    double result = 0.0;
    switch (getComponent()) {
    case 0:
        result = v.mag();
        break;
    case 1:
        result = v.x();
        break;
    case 2:
        result = v.y();
        break;
    case 3:
        result = v.z();
        break;
    default:
        break;
    }
    // Added after the component is chosen. A pressure vector (3, 4, 0) with reference 10 gives 15
    // as magnitude and 13 as X; the same flow-rate vector gives 5 and 3.
    if (getContourBy() == 1) result += refMinStress_->getValue();
    return result;
}

void PlotItemMatrixContour::generate(RenderTarget* target) {
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    // Must come before the base generation, or the cells would be coloured with the previous
    // reference.
    if (model) refMinStress_->takeModelValue(model->overrideMinStressReference, model->useFieldUnits);
    PlotItemGridContour::generate(target);
}

void PlotItemMatrixContour::copy(const Entity* other) {
    PlotItemGridContour::copy(other);
    // Copies the attribute's state, not the pointer, so each item still deletes its own reference.
    if (const auto* o = qobject_cast<const PlotItemMatrixContour*>(other)) refMinStress_->copy(o->refMinStress_);
}

void PlotItemMatrixContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItemGridContour::renderCaption(painter, legend);
    refMinStress_->renderCaption(painter, legend);
}

AWList PlotItemMatrixContour::addControls(QWidget* parent) {
    AWList list = refMinStress_->addControls(parent);
    list.append(PlotItemGridContour::addControls(parent));
    return list;
}

void PlotItemMatrixContour::save(QDataStream& stream) const {
    PlotItemGridContour::save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotItemMatrixContour"));
    refMinStress_->save(stream);
}

void PlotItemMatrixContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItemGridContour::restore(stream);
        // A version 1 block skips the reference read, so the item keeps the reference it had.
        RestoreBlock block(stream, 2, QStringLiteral("PlotItemMatrixContour"));
        // a stored value that is not finite leaves the reference as it is
        if (block.version() >= 2) refMinStress_->restore(stream);
        blockrestore::checkStream(stream, QStringLiteral("PlotItemMatrixContour"));
        block.end();
    });
}
