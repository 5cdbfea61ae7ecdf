#include "core/SpringSB.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"

namespace morvellattice {

SpringSB::~SpringSB() = default;

const void* SpringSB::convertToType(uint32_t type) const {
    if (type == SpringData::typeCode) return static_cast<const SpringData*>(this);
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

QString SpringSB::description() const {
    return QStringLiteral("%1, %2, %3")
        .arg(nearestSprings_.size())
        .arg(crossingSprings_.size())
        .arg(marker_ ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool SpringSB::hasActiveLinkedNode() const {
    if (nearestSprings_.isEmpty()) return false;
    const Lattice& main = Lattice::ofModel("SpringSB::hasActiveLinkedNode");
    for (const NearestLink& link : nearestSprings_) {
        const Node& a = main.nodeAt(link.spring->end1());
        const Node& b = main.nodeAt(link.spring->end2());
        if (a.mark_ > 0 || b.mark_ > 0) return true;
    }
    return false;
}

bool SpringSB::hasFluidElement() const {
    for (const NearestLink& link : nearestSprings_)
        if (link.spring->getFluidElement()) return true;
    return false;
}

const void* SpringSB::boreholeLink() const {
    if (nearestSprings_.isEmpty()) return nullptr;
    const Lattice& main = Lattice::ofModel("ISpring::boreholeLink");
    for (const NearestLink& link : nearestSprings_) {
        const Node& a = main.nodeAt(link.spring->end1());
        if (a.boreholeLink_) return a.boreholeLink_;
        const Node& b = main.nodeAt(link.spring->end2());
        if (b.boreholeLink_) return b.boreholeLink_;
    }
    return nullptr;
}

std::string SpringSB::boreholeName(const ILattice*) const {
    // The link is a main-lattice node's cluster; its printable key stands for its name.
    const auto* cluster = static_cast<const Clust*>(boreholeLink());
    return cluster ? cluster->getPrintableIndex().toStdString() : std::string("None");
}

} // namespace morvellattice
