#pragma once
// Keeps the model unreadable for the interface while the kernel rebuilds
// its lattice at new resolutions (LatticeInterface::applyAdaptiveResolution)
// and readable again afterwards, whatever way the rebuild ends. The
// sub-lattice, which it would set aside during the rebuild, is not part of
// this library yet: a model has none to set aside.

namespace morvellattice {

class MPIAdaptiveResolution {
public:
    // Inactive: changes nothing.
    MPIAdaptiveResolution() = default;
    // active: the current model (when one exists) becomes unreadable.
    explicit MPIAdaptiveResolution(bool active);
    MPIAdaptiveResolution(const MPIAdaptiveResolution&) = default;
    MPIAdaptiveResolution& operator=(const MPIAdaptiveResolution&) = default;
    // The current model (the rebuilt one) becomes readable.
    ~MPIAdaptiveResolution();

    bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace morvellattice
