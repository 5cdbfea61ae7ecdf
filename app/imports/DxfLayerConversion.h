#pragma once
// The layers of a DXF drawing marked as seams or joints become DXF seams
// and DXF joint sets: every face of the layer is shifted by the reference
// point, turned clockwise about the vertical axis and split into triangles
// (a four-corner face into (c0, c1, c2) and (c2, c3, c0)). The drawing is
// only read, so converting twice gives the same records. The running
// account of the work is appended to log, a line per event.

#include "model/ImportedJointSets.h"
#include "model/SeamDXF.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace morvellattice {
class CADLayer;
class DXFData;
} // namespace morvellattice

struct DxfConversion {
    std::vector<std::unique_ptr<morvellattice::SeamDXF>> seams;
    std::vector<std::unique_ptr<morvellattice::JointSetDXF>> jointSets;
    QString log;
};

DxfConversion convertDxfLayers(const morvellattice::DXFData& drawing, const QList<morvellattice::CADLayer>& layers,
                               const DVect3& shift, double rotationDegrees, bool globalCoordinates);
