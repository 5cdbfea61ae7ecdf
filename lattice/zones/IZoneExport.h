#pragma once
// Read interface of a zone of the main lattice's zone grids: its box, the
// springs and nodes sorted into it, and the zone data computed on demand.
// Readers call these operations by virtual slot; the order (after the three
// of IZone) is fixed. The grid deletes its zones through ZoneExport.
//
// Spring list entries come with an end code at the same position (0 both
// ends in this zone, 1 only the first end, 2 only the second end) and an
// owner flag (set in exactly one of the zones that list the spring). Both
// are read through views of one byte per entry (ZoneSpringCodes).
//
// Counted springs of the fracture data: springs with a fluid element that
// are broken, carry the initial-crack flag, or (includeIntact) lack the
// impermeable-joint flag 0x20000. With activeOnly a counted spring without
// an active fluid joint adds to crackNumber only, so it dilutes the means.
// The fracture data are computed once until clearData; the stress
// operations reset the record (fracture data included) at every call.
//
// lattice must be the lattice whose springs and nodes were sorted in; a
// null lattice raises Exception.

#include "zones/IZone.h"

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace morvellattice {

class ILattice;
class INode;
class IZoneData;

// A zone's spring entry codes, one byte each: the end code in bits 0 and 1,
// the owner flag in bit 2.
namespace zonecode {
constexpr uint8_t endMask = 3;
constexpr uint8_t ownerBit = 4;
inline uint8_t pack(int32_t endCode, bool owner) { return uint8_t((endCode & endMask) | (owner ? ownerBit : 0)); }
} // namespace zonecode

// Read view of one field (the end codes as int32_t, or the owner flags as
// bool) of a zone's packed codes, valid while the zone's lists stay as they
// are.
template <typename T> class ZoneSpringCodes {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = T;
        const_iterator() = default;
        explicit const_iterator(const uint8_t* p) : p_(p) {}
        T operator*() const { return decode(*p_); }
        const_iterator& operator++() {
            ++p_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++p_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return p_ == o.p_; }
        bool operator!=(const const_iterator& o) const { return p_ != o.p_; }

    private:
        const uint8_t* p_ = nullptr;
    };

    explicit ZoneSpringCodes(const std::vector<uint8_t>& codes) : codes_(&codes) {}
    int32_t size() const { return int32_t(codes_->size()); }
    bool isEmpty() const { return codes_->empty(); }
    // No bounds check, as a list's operator[].
    template <typename I> T operator[](I i) const { return decode((*codes_)[size_t(i)]); }
    // T() outside the list.
    T value(int32_t i) const { return i >= 0 && size_t(i) < codes_->size() ? decode((*codes_)[size_t(i)]) : T(); }
    const_iterator begin() const { return const_iterator(codes_->data()); }
    const_iterator end() const { return const_iterator(codes_->data() + codes_->size()); }

private:
    static T decode(uint8_t code);
    const std::vector<uint8_t>* codes_;
};

template <> inline int32_t ZoneSpringCodes<int32_t>::decode(uint8_t code) { return int32_t(code & zonecode::endMask); }
template <> inline bool ZoneSpringCodes<bool>::decode(uint8_t code) { return (code & zonecode::ownerBit) != 0; }

class IZoneExport : public IZone {
public:
    // Stores the box (m) and returns its volume.
    virtual double setExtent(const DCube& box) = 0;
    // Product of the box's edge lengths, m3; x 35.31466672148859 (ft3) when
    // fieldUnits.
    virtual double volume(bool fieldUnits) const = 0;
    virtual const std::vector<const INode*>& nodes() const = 0;
    virtual std::vector<const INode*>& nodes() = 0;
    // The two slots of each keep the interface's order; both answer the
    // same view.
    virtual ZoneSpringCodes<int32_t> springEnds() const = 0;
    virtual ZoneSpringCodes<int32_t> springEnds() = 0;
    virtual ZoneSpringCodes<bool> springOwners() const = 0;
    virtual ZoneSpringCodes<bool> springOwners() = 0;
    // Deletes the computed data.
    virtual void clearData() = 0;
    // Fracture data of the counted springs (see above). permeabilityArgs
    // points to the aperture argument of the springs' permeability (null
    // reads as 0); spare and fieldUnits are not read: the record is held in
    // SI and its readers convert (IZoneData).
    virtual IZoneData* computeFractureData(const ILattice* lattice, bool fieldUnits, bool includeIntact,
                                           const double* permeabilityArgs, bool cubicLaw, bool spare,
                                           bool activeOnly) = 0;
    // Creates the record when needed, computes it and returns it.
    virtual IZoneData* fractureData(const ILattice* lattice, bool fieldUnits, bool includeIntact,
                                    const double* permeabilityArgs, bool cubicLaw, bool spare, bool activeOnly) = 0;
    // Mean stress of the zone's springs (Pa): the lattice's accumulation of
    // each spring with its end code, divided by the zone volume when the
    // lattice's model is a Voronoi lattice, else by the summed volume shares
    // (left at zero when that sum is zero).
    virtual void computeStress(const ILattice* lattice, bool shearTerm) = 0;
    // The same over the given springs with this zone's end codes position
    // by position; more springs than end codes raises Exception.
    virtual void computeStressOf(const ILattice* lattice, bool shearTerm,
                                 const std::vector<const ISpring*>& springs) = 0;
    // Flux densities through the three mid-planes: the sum of v n_a over
    // the springs whose line (unit n from end 1 to end 2) crosses the
    // mid-plane normal to axis a inside the zone, divided by that plane's
    // area (m2). v is the matrix flow rate (m3/s, bbl/min with fieldUnits),
    // the matrix pressure or the relative matrix pressure (Pa, psi).
    virtual DVect3 matrixFlowRateFlux(const ILattice* lattice, bool fieldUnits) const = 0;
    virtual DVect3 matrixPressureFlux(const ILattice* lattice, bool fieldUnits) const = 0;
    virtual DVect3 relativeMatrixPressureFlux(const ILattice* lattice, bool fieldUnits) const = 0;

protected:
    ~IZoneExport() = default;
};

} // namespace morvellattice
