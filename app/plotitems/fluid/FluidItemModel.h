#pragma once
// The model as a fluid or cluster plot item reads it during one generate:
// the kernel's model description (its "use field units" flag selects the
// display units), the model and its parts. open() fails, leaving the item
// empty, while the kernel, the description or the model is missing or the
// model is not ready; ready() is asked again before every entity.
//
// The kernel hands the model out as const; the read interfaces declare
// their part accessors non-const, so the model is taken as IGlobal here and
// only read.

#include "fluid/IFJointContainer.h"

#include <QString>

#include <cstdint>

namespace morvellattice {
class IFJoint;
class IGlobal;
class ILattice;
class ModelData;
} // namespace morvellattice

class FluidItemModel {
public:
    // The kernel's model description; null without kernel or description.
    static const morvellattice::ModelData* description();
    // Whether captions can name units: a description exists.
    static bool hasDescription() { return description() != nullptr; }
    // The description's field-units flag; false without description.
    static bool fieldUnits();

    bool open();
    bool ready() const;

    const morvellattice::ModelData* model = nullptr;
    morvellattice::IGlobal* global = nullptr;
    bool units = false; // the description's field-units flag

    // The parts; null when the model has none.
    morvellattice::IFJointContainer* fluidJoints() const;
    morvellattice::ILattice* lattice() const;

    // Calls fn(joint) for every fluid joint in order, while the model stays
    // ready; a missing joint is passed over, a model without joints is empty.
    template <class Fn> void eachJoint(Fn fn) const {
        const morvellattice::IFJointContainer* joints = fluidJoints();
        const uint64_t count = joints ? joints->getNumberFJoints() : 0;
        for (uint64_t i = 0; i < count; ++i) {
            if (!ready()) return;
            if (const morvellattice::IFJoint* joint = joints->getFJoint(i)) fn(*joint);
        }
    }
};
