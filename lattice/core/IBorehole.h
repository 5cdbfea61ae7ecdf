#pragma once
// Read interface of a lattice borehole record. Slot order is a contract
// with the readers.

namespace morvellattice {

class IBorehole {
public:
    // Pa, or psi with fieldUnits.
    virtual double getPressure(bool fieldUnits) const = 0;
    // m, or ft.
    virtual double getLength(bool fieldUnits) const = 0;
    // m3/s, or bbl/min.
    virtual double getRate(bool fieldUnits) const = 0;

protected:
    ~IBorehole() = default;
};

} // namespace morvellattice
