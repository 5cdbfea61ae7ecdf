#pragma once
// The model as a spring plot item reads it during one generate: the
// kernel's model description (its "use field units" flag selects the
// display units), the model and its main lattice. open() fails, leaving the
// item empty, while the kernel, the model or its lattice is missing or the
// model is not ready (and, when asked, while the description is missing);
// ready() is asked again before every entity.
//
// The kernel hands the model out as const; the read interfaces declare
// their part accessors non-const, so the model is taken as IGlobal here and
// only read.

#include <cstdint>

namespace morvellattice {
class IGlobal;
class ILattice;
class ISpring;
class ModelData;
} // namespace morvellattice

class SpringItemModel {
public:
    // The kernel's model description; null without kernel or description.
    static const morvellattice::ModelData* description();
    // The description's field-units flag; false without description.
    static bool fieldUnits();
    // The main lattice's spring at index while it still has id; null when
    // there is no model, it is not ready, the index is past the list or the
    // spring there is another (the lattice was rebuilt).
    static const morvellattice::ISpring* findSpring(int64_t index, int64_t id);

    // needDescription: the item draws nothing without a description.
    bool open(bool needDescription);
    bool ready() const;

    const morvellattice::ModelData* model = nullptr;
    morvellattice::IGlobal* global = nullptr;
    morvellattice::ILattice* lattice = nullptr;
    bool units = false; // the description's field-units flag
};
