#pragma once
// Read interface of one acoustic-emission event (a predicted microseismic
// event) for the interface program and the kernel, which call it by virtual
// slot: slots 0 to 5 below, the deleting destructor at slot 6. Do not
// reorder or insert. Positions are m (ft with fieldUnits), times model s.

#include "gorsk/Vector.h"

#include <QString>

namespace morvellattice {

class IAE {
public:
    virtual DVect3 getPosition(bool fieldUnits) const = 0;
    // -10 for an event without a magnitude.
    virtual const double& magnitude() const = 0;
    // Model time of the earliest failure the event holds.
    virtual const double& time() const = 0;
    // Seismic moment (N m); 0 for tension events.
    virtual double getMoment() const = 0;
    // Accumulated value of a tension event; 0 for slip events.
    virtual double getValue() const = 0;
    // Joint-set names of a slip event, comma separated; empty otherwise.
    virtual QString getDescription() const = 0;
    virtual ~IAE();
};

} // namespace morvellattice
