#include "core/SpringML.h"

#include "core/DenseSolveRecord.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpringModel.h"
#include "core/OutputUnits.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"

namespace morvellattice {

SpringML::~SpringML() {
    DenseSolveRecord* chain = getRecordChain();
    DenseSolveRecord::freeChain(chain);
    ISpringModel* model = getSpringModel();
    if (model && modelState()) model->releaseSpringState(modelState());
    setModelState(nullptr);
}

const void* SpringML::convertToType(uint32_t type) const {
    if (type == SpringData::typeCode) return static_cast<const SpringData*>(this);
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

DVect3 SpringML::location(bool imperial) const {
    return outunits::shown(sideRecords().aux.get().location, imperial, outunits::feetPerMetre);
}

const IFJoint* SpringML::fluidElement() const { return const_cast<SpringML*>(this)->fluidElement(); }

IFJoint* SpringML::fluidElement() { return getFluidElement(); }

void SpringML::setBreakStamp(uint32_t value, bool keepIfSet) {
    if (keepIfSet && hasFlag(BREAK_STAMPED)) return;
    addFlags(BREAK_STAMPED);
    setBreakStampValue(value);
}

std::string SpringML::boreholeName(const ILattice* lattice) const {
    if (!lattice) throw Exception("ISpring::boreholeName needs the lattice");
    const INode* a = lattice->node(end1());
    const INode* b = lattice->node(end2());
    const Clust* cluster = a ? a->boreholeLink() : nullptr;
    if (!cluster && b) cluster = b->boreholeLink();
    // The cluster's printable key stands for its name.
    return cluster ? cluster->getPrintableIndex().toStdString() : std::string("None");
}

} // namespace morvellattice
