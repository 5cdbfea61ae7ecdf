/*
 * Colours each zone cell by one scalar taken from its stress tensor, shifted by a reference
 * stress. generate brings the reference up to date with the model and then runs the grid contour;
 * getGridValue computes the tensor, picks the component, converts units and adds the reference.
 * The current-minus-stored flag goes into the stress computation, and changing either the flag or
 * the reference asks for a regeneration.
 */
#include "PlotItemStressContour.h"

#include "StressItemParts.h"
#include "ZoneStress.h"
#include "plotitems/attributes/BlockRestore.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "model/UnitFactors.h"

#include <QDataStream>

#include <cmath>

using namespace morvel3d;
using morvellattice::OverrideRefMinStress;

PlotItemStressContour::PlotItemStressContour(QObject* parent)
    : PlotItemGridContour(parent), refMinStress_(stressitem::makeReference()) {
    connect(refMinStress_, &OverrideRefMinStress::regenerateRequired, this, [this] { regenerateRequired(true); });
}

PlotItemStressContour::~PlotItemStressContour() { delete refMinStress_; }

QString PlotItemStressContour::getVariableNamesWithUnits(bool fieldUnits) const {
    return fieldUnits ? QStringLiteral("stress (psi)") : getVariableNames();
}

QString PlotItemStressContour::getComponentNames() const {
    // The position in this list is the component number that component() switches on, so both must
    // keep the same order.
    return QStringLiteral("principal magnitude,principal maximun,principal intermediate,principal minimum,xx-stress,"
                          "xy-stress,xz-stress,yy-stress,yz-stress,zz-stress");
}

double PlotItemStressContour::component(const SymTensor& stress, int component) {
    if (component >= 0 && component <= 3) {
        // The principal values are worked out only for components 0 to 3; the Cartesian ones are
        // read straight from the tensor.
        const ZoneStress::Principal p = ZoneStress::principal(stress);
        switch (component) {
        case 0:
            return std::sqrt(p.s[0] * p.s[0] + p.s[1] * p.s[1] + p.s[2] * p.s[2]);
        case 1:
            // s runs from least to largest, so the order is reversed here. With s = (-3, 0, 4),
            // components 0 to 3 give 5, 4, 0 and -3.
            return p.s[2];
        case 2:
            return p.s[1];
        default:
            return p.s[0];
        }
    }
    switch (component) {
    case 4:
        return stress.xx();
    case 5:
        return stress.xy();
    case 6:
        return stress.xz();
    case 7:
        return stress.yy();
    case 8:
        return stress.yz();
    case 9:
        return stress.zz();
    default:
        return 0.0;
    }
}

double PlotItemStressContour::getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) {
    SymTensor stress;
    // recomputed whatever the variable
    if (!ZoneStress::compute(lattice, zone, deltaCurrentStored_, &stress)) return std::nan("");
    double value = getContourBy() == 0 ? component(stress, getComponent()) : 0.0;
    // Only the stress is converted; the reference is added afterwards as it stands. In field units
    // 1e6 Pa becomes about 145, and a reference of 100 makes it 245.
    if (getFieldUnits()) value *= morvellattice::units::psiPerPascal;
    return value + refMinStress_->getValue();
}

void PlotItemStressContour::setDeltaCurrentStored(bool on) {
    if (on == deltaCurrentStored_) return;
    // Stored before the signal, so a slot that calls the getter sees the new value. The early
    // return above keeps an unchanged value from signalling or regenerating.
    deltaCurrentStored_ = on;
    emit deltaCurrentStoredChanged(on);
    regenerateRequired(true);
}

void PlotItemStressContour::generate(RenderTarget* target) {
    // Has to precede the base generation, because getGridValue reads the reference for each zone
    // it can compute.
    stressitem::followModel(*refMinStress_);
    PlotItemGridContour::generate(target);
}

void PlotItemStressContour::copy(const Entity* other) {
    PlotItemGridContour::copy(other);
    const auto* o = qobject_cast<const PlotItemStressContour*>(other);
    if (!o) return;
    // Goes through the setter, so a differing flag also emits its signal and asks for a
    // regeneration.
    setDeltaCurrentStored(o->deltaCurrentStored_);
    refMinStress_->copy(o->refMinStress_);
}

void PlotItemStressContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItemGridContour::renderCaption(painter, legend);
    stressitem::unitLine(painter, legend);
    refMinStress_->renderCaption(painter, legend);
    if (legend && getCellZones().empty()) legend->add(painter, QStringLiteral("No zones to show"), 2, true);
}

AWList PlotItemStressContour::addControls(QWidget* parent) {
    AWList list = refMinStress_->addControls(parent);
    list.append(stressitem::deltaRow(deltaCurrentStored_, this, parent));
    list.append(PlotItemGridContour::addControls(parent));
    return list;
}

void PlotItemStressContour::save(QDataStream& stream) const {
    PlotItemGridContour::save(stream);
    SaveBlock block(stream, 3, QStringLiteral("PlotItemStressContour"));
    // restore reads in this same order, flag first and then the reference; a new field needs a
    // higher version and a matching test there.
    stream << deltaCurrentStored_;
    refMinStress_->save(stream);
}

void PlotItemStressContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItemGridContour::restore(stream);
        RestoreBlock block(stream, 3, QStringLiteral("PlotItemStressContour"));
        // Starts from the present value, so a version 1 block leaves the flag alone. Version 2
        // reads the flag only, version 3 the flag and the reference.
        bool delta = deltaCurrentStored_;
        if (block.version() >= 2) stream >> delta;
        // a stored value that is not finite leaves the reference as it is
        if (block.version() >= 3) refMinStress_->restore(stream);
        blockrestore::checkStream(stream, QStringLiteral("PlotItemStressContour"));
        block.end();
        // Applied last, after the stream check and the end of the block, so the change signal is
        // not sent halfway through reading.
        setDeltaCurrentStored(delta);
    });
}
