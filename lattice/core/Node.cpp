#include "core/Node.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/OutputUnits.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {
// Indices of the nodal-force and moment limits in the accumulator settings.
constexpr int forceLimitIndex = 5;
constexpr int momentLimitIndex = 6;

DVect3 scaled(const DVect3& v, bool convert, double factor) { return convert ? v * factor : v; }
} // namespace

morvel::BlockMemory& Node::pool() {
    static morvel::BlockMemory memory(256000, "nodeMemory");
    return memory;
}

namespace {
// The pool exists from the moment the library is loaded.
[[maybe_unused]] morvel::BlockMemory& nodePoolAtLoad = Node::pool();
} // namespace

Node::Node() {
    const auto& limits = morvel::Accumulator::config_.limits;
    for (int i = 0; i < 3; ++i) {
        force_[i].reset();
        force_[i].setLimit(limits[forceLimitIndex]);
        moment_[i].reset();
        moment_[i].setLimit(limits[momentLimitIndex]);
    }
}

Node::~Node() { lock_.release(); }

const void* Node::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const INode*>(this);
    return Thing::convertToType(type);
}

void Node::setMaterialByName(const QString& name) {
    const Global* model = Global::instance();
    if (!model) throw Exception("Node::setMaterialByName: Global::instance() returns null!");
    const Lattice* lattice = model->L();
    if (!lattice) throw Exception("Node::setMaterialByName: Global::instance()->L() returns null!");
    material_ = lattice->materialIndex(name.toStdString());
}

DVect3 Node::velocity(bool fieldUnits) const { return scaled(velocity_, fieldUnits, outunits::feetPerMetreVelocity); }

DVect3 Node::position(bool fieldUnits) const { return scaled(position_, fieldUnits, outunits::feetPerMetre); }

double Node::temperature(bool fieldUnits) const {
    return fieldUnits ? outunits::fahrenheit(temperature_) : temperature_;
}

DVect3 Node::force(bool fieldUnits) const {
    const DVect3 f(force_[0].toDouble(), force_[1].toDouble(), force_[2].toDouble());
    return scaled(f, fieldUnits, outunits::poundForcePerNewton);
}

DVect3 Node::displacement(bool fieldUnits) const { return scaled(displacement_, fieldUnits, outunits::inchesPerMetre); }

DVect3 Node::totalDisplacement(bool fieldUnits) const {
    return scaled(totalDisplacement_, fieldUnits, outunits::inchesPerMetre);
}

int32_t Node::regionNumber() const {
    return regionNumber_ < secondRegionFamily ? regionNumber_ : regionNumber_ - secondRegionFamily;
}

} // namespace morvellattice
