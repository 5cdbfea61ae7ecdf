#pragma once
// Read interface of the borehole flow network. Readers call these
// operations by virtual slot; the order is fixed.

namespace morvellattice {

class IFluidBorehole;

class IFBoreholeContainer {
public:
    virtual int getNumberBoreholes() const = 0;
    // Borehole at index; an index outside the container raises
    // std::out_of_range.
    virtual const IFluidBorehole* getBorehole(int index) const = 0;

protected:
    ~IFBoreholeContainer() = default;
};

} // namespace morvellattice
