#pragma once
// The key that ties a sub-lattice's springs to the joint properties of
// another main lattice (SBLattice::rebindToLattice): each joint property of
// the old main lattice -> its (joint number, JID), the JID being the joint's
// identity in its set (JointProp::jointIndex_). The properties are never
// read through the keys (they may be freed by then).

#include <QHash>
#include <QPair>

#include <cstdint>

namespace morvellattice {

class JointProp;

using JointKeyMap = QHash<const JointProp*, QPair<uint32_t, int32_t>>;

} // namespace morvellattice
