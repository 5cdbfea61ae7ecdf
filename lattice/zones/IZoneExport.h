#pragma once
// Read interface of a zone of the main lattice's zone grids: its box, the
// springs and nodes sorted into it, and the zone data computed on demand.
// Readers call these operations by virtual slot; the order (after the three
// of IZone) is fixed. The grid deletes its zones through ZoneExport.
//
// Spring list entries come with an end code at the same position (0 both
// ends in this zone, 1 only the first end, 2 only the second end) and an
// owner flag (set in exactly one of the zones that list the spring).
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

#include <QList>
#include <cstdint>
#include <vector>

namespace morvellattice {

class ILattice;
class INode;
class IZoneData;

class IZoneExport : public IZone {
public:
    // Stores the box (m) and returns its volume.
    virtual double setExtent(const DCube& box) = 0;
    // Product of the box's edge lengths, m3; x 35.31466672148859 (ft3) when
    // fieldUnits.
    virtual double volume(bool fieldUnits) const = 0;
    virtual const std::vector<const INode*>& nodes() const = 0;
    virtual std::vector<const INode*>& nodes() = 0;
    virtual const QList<int32_t>& springEnds() const = 0;
    virtual QList<int32_t>& springEnds() = 0;
    virtual const QList<bool>& springOwners() const = 0;
    virtual QList<bool>& springOwners() = 0;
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
    // each spring with its end code, divided by the zone volume for a
    // Voronoi lattice, else by the summed volume shares (left at zero when
    // that sum is zero).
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
