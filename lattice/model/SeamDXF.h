#pragma once
// A seam whose geometry is a triangulated surface imported from a DXF
// drawing. A new one is a DXF seam (type 3) in global coordinates labelled
// "DXF". Copying a SeamDXF copies the surface; assignFrom / assignTo copy
// the seam part only.

#include "model/Seam.h"

#include "geometry/SurfaceSet.h"

namespace morvellattice {

class SeamDXF : public Seam {
public:
    static constexpr const char* defaultLabel = "DXF";

    SeamDXF();
    SeamDXF(const SeamDXF&) = default;
    SeamDXF& operator=(const SeamDXF&) = default;
    ~SeamDXF() override;
    Seam* clone() const override;

    DVect3 translation;
    double rotation = 0.0; // degrees
    SurfaceSet surface;    // starts empty with an inverted box
    QString filename;
};

} // namespace morvellattice
