#pragma once
// Markers coloured by a colour index per marker (a material, a cluster):
// the list in index mode with its switches 0 and 2 on and 1 off, flat
// points of size 3, no magnitude.

namespace morvel3d {
class DI2Markers;
}

namespace indexmarkers {

void setUp(morvel3d::DI2Markers& markers);

} // namespace indexmarkers
