#pragma once
// The settings records of the kernel's table exports and of the grid-file
// creation (kernel/exports/):
// what a caller chooses for one file, in place of a list of switches. The
// defaults are those of a new post-processing step. An aperture cap below
// zero leaves every crack its own aperture for the conductivity.

#include "gorsk/Vector.h"

namespace morvellattice {

// The microcrack table: one row per broken spring.
struct MicrocrackTableSettings {
    DVect3 reference;      // the origin of the locations (model units)
    double rotation = 0.0; // degrees about the vertical
    bool connectedOnly = false;
    bool proppedOnly = false;
    double apertureCap = -1.0;
    bool subLattice = false;
    double connectivityThreshold = 0.0; // sub-lattice only
    bool quoteTexts = true;
};

// The fluid-element table: the open elements cracked within [initialTime,
// finalTime] (minutes in field units, seconds in SI).
struct FluidElementTableSettings {
    double apertureCap = -1.0;
    double initialTime = 0.0;
    double finalTime = 0.0;
    bool connectedOnly = false;
};

// The microcrack table per export-grid cell.
struct MicrocrackGridSettings {
    bool includeNaturalFractures = false;
    double apertureCap = -1.0;
    bool subLattice = false;
    double connectivityThreshold = 0.0;
    bool includeOpenFractures = false;
    bool ijkLayout = true; // indices and the full table
    bool connectedOnly = false;
};

// The FracMan fracture file of the microcracks.
struct FracmanMicrocrackSettings {
    bool connectedOnly = false;
    bool proppedOnly = false;
    double apertureCap = -1.0;
    bool subLattice = false;
    double connectivityThreshold = 0.0;
    bool includeNaturalFractures = false;
};

// The corner-point grid file: square cells of edge in plan (model units),
// layered by the edge in depth or along the model's seams.
struct GridFileSettings {
    double edge = 0.0;
    bool divideBySeam = false;
    bool globalCoordinates = false;
};

} // namespace morvellattice
