#pragma once
// One stage of a stage-design merge file: the well it is placed on, the
// stage name, its stage design and the measured depth of its top.

#include "model/WellGeometry.h"

#include <QString>

namespace morvellattice {

class Param0BoreholeStageDesign {
public:
    QString boreholeName;
    StageMeasureDepth stageMeasureDepth;
};

} // namespace morvellattice
