#pragma once
// A number that rises with every change of a fluid joint's spring link:
// FJoint::setSpring, and a joint destroyed (so that a joint made at the
// address of a destroyed one counts as a change; a new joint has no spring
// until setSpring). Whatever is made from
// the joints of a list and their springs is up to date while it and the
// list stand. Any thread.

#include <cstdint>

namespace morvellattice::fjointlinks {

uint64_t edits();
void noteEdit();

} // namespace morvellattice::fjointlinks
