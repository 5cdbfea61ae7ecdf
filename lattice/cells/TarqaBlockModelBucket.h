#pragma once
// Zone space of the zones of an imported Tarqa3D block model: a zone is
// entered at the cell of one point (its centre).

#include "cells/ZoneBucket.h"

#include "gorsk/Vector.h"

namespace morvellattice {

class TarqaBlockModelBucket : public ZoneBucket {
public:
    TarqaBlockModelBucket() = default;
    ~TarqaBlockModelBucket() override = default;

    // Inserts zone into the cell of point (nearest boundary cell when
    // outside the box); nothing before setup().
    void addZone(const DVect3& point, int zone);
};

} // namespace morvellattice
