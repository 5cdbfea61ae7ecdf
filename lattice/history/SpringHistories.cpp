/*
 * Samples a quantity of one spring or of the fluid element on it. The fluid kinds go through
 * fluidValue(), which reads the bound spring's element or, without one, has locateFluidElement()
 * search near location_ and bind anew; the matrix kinds read the bound spring directly. attach()
 * and archive() carry the binding to another lattice or through a saved state, and there the
 * spring's midpoint decides which process keeps it.
 */
#include "history/SpringHistories.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "fluid/FJoint.h"
#include "fluid/FJointCellSpace.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {

// Midpoint of the spring's end nodes (m); false when an end is not a node.
bool springMidpoint(const Lattice& lattice, const SpringML& spring, DVect3& midpoint) {
    const int64_t n = int64_t(lattice.nodeArray().size());
    const int64_t a = spring.end1(), b = spring.end2();
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    midpoint = (lattice.nodeArray()[size_t(a)]->pos() + lattice.nodeArray()[size_t(b)]->pos()) * 0.5;
    return true;
}

// True when a process domain places point in another process's box.
bool ownedElsewhere(const morvelxd::IMPIDomain* domain, const DVect3& point) {
    if (!domain) return false;
    const double p[3] = {point.x(), point.y(), point.z()};
    return domain->processOfPoint(p) != domain->getRank();
}

} // namespace

SpringHist::SpringHist(int32_t code, Global* model, int32_t definitionIndex, bool fluidKind)
    : Hist_base(code), global_(model), lattice_(model ? model->L() : nullptr),
      searchRadius_(model ? 2.0 * model->geometry().resolution : 0.0), definitionIndex_(definitionIndex),
      fluidKind_(fluidKind) {}

void SpringHist::bindSpring(SpringML* spring) {
    spring_ = spring;
    active_ = spring != nullptr;
}

FJoint* SpringHist::locateFluidElement(bool skipSinks) {
    const FluidJoint* network = global_ ? global_->fluidNetwork() : nullptr;
    FJoint* element = network && network->cellSpace_
                          ? network->cellSpace_->findClosest(location_, searchRadius_, skipSinks)
                          : nullptr;
    // An element that another process owns counts as not found; the search is not repeated for the
    // next nearest one.
    if (element && !element->isOwnedHere()) element = nullptr;
    if (!element || !element->spring_) {
        active_ = false;
        return nullptr;
    }
    spring_ = element->spring_;
    // The location snaps to the element found, so a later search starts from there. It must be set
    // before the definition is written, which takes its point from location_.
    location_ = element->position_;
    writeLocationToDefinition();
    if (global_) global_->runControl().historyPageChanged();
    return element;
}

void SpringHist::writeLocationToDefinition() {
    ModelData* description = lattice_ ? lattice_->runSettings().modelData : nullptr;
    if (!description) return;
    if (definitionIndex_ < 0 || size_t(definitionIndex_) >= description->histories.size())
        throw Exception("History record has invalid index.");
    History& definition = description->histories[size_t(definitionIndex_)];
    // Back to the definition's unit and frame: the set-up read it as
    // p = location f - origin f (global) with f = 0.3048 in feet; f is the
    // border's length factor, the SI length of one entered unit.
    const double f = ModelInSI::length(*description, 1.0);
    // With f = 0.3048 a location of 3.048 m is written as 10 ft. The reference point is added
    // after the division, so it counts in the definition's unit.
    DVect3 p = location_ * (1.0 / f);
    if (definition.usesGlobalCoordinate) p += description->referencePoint;
    definition.location = p;
}

double SpringHist::fluidValue(double FJoint::*field, bool skipSinks) {
    if (spring_ && spring_->getFluidElement()) return spring_->getFluidElement()->*field;
    FJoint* element = locateFluidElement(skipSinks);
    if (!element) return 0.0;
    // A successful search binds the spring but leaves the active flag alone, so it is raised here.
    active_ = true;
    return element->*field;
}

void SpringHist::attach(Global* model) {
    Lattice* old = lattice_;
    global_ = model;
    lattice_ = model ? model->L() : nullptr;
    if (!spring_) {
        active_ = false;
        return;
    }
    DVect3 midpoint;
    // The position is the only link between the two lattices. The old lattice and its spring must
    // therefore still exist during this call.
    const bool located = old && springMidpoint(*old, *spring_, midpoint);
    spring_ = located && lattice_ ? lattice_->findClosestSpring(midpoint, fluidKind_ ? 1 : 0) : nullptr;
    if (located && ownedElsewhere(splitDomain(), midpoint)) spring_ = nullptr;
    if (spring_) active_ = true;
}

void SpringHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    archiveActive(ar, domain);
    int64_t id = spring_ ? spring_->id() : -1;
    if (ar.isStore() && domain) {
        DVect3 midpoint;
        // Only the process whose box holds the midpoint enters the spring's global id into the
        // reduction; the others enter -1.
        const bool own =
            spring_ && lattice_ && springMidpoint(*lattice_, *spring_, midpoint) && !ownedElsewhere(domain, midpoint);
        id = own ? domain->globalSpringId(id) : -1;
        reduceId(id, domain);
    }
    ar.archiveInt64(id);
    // States of version 29 and below lack these four fields, and reading one leaves the members as
    // they were. Storing and reading share this sequence, so its order is part of the state
    // format.
    if (StateVersion::inForce() > 29) {
        ar.archiveVector3(location_);
        ar.archiveDouble(searchRadius_);
        ar.archiveInt32(definitionIndex_);
        ar.archiveBool(fluidKind_);
    }
    if (ar.isStore()) return;

    spring_ = nullptr;
    if (domain && id >= 0) id = domain->localSpringId(id);
    if (id < 0) {
        active_ = false;
        return;
    }
    if (!active_ || !lattice_) return;
    // An id that the index does not know gives null, which ends as an inactive history below.
    spring_ = lattice_->springIndex().value(id, nullptr);
    DVect3 midpoint;
    if (spring_ && domain && springMidpoint(*lattice_, *spring_, midpoint) && ownedElsewhere(domain, midpoint))
        spring_ = nullptr;
    active_ = spring_ != nullptr;
}

double FluidPressureHist::value() { return fluidValue(&FJoint::pressure_, false); }
double FluidTemperatureHist::value() { return fluidValue(&FJoint::temperature_, true); }
double ApertureHist::value() { return fluidValue(&FJoint::aperture_, false); }

double latMatrixPorePressureHist::value() { return active_ && spring_ ? spring_->relativeMatrixPressure(false) : 0.0; }

double latTemperatureHist::value() { return active_ && spring_ ? spring_->temperature(false) : 0.0; }

} // namespace morvellattice
