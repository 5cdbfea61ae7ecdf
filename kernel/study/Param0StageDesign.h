#pragma once
// A stage-design merge file of a parametric study: its identifier (the file
// is "sd_<fileId>.xml") and the stages it places, in file order. Copies
// share the stage vector until one side changes it.

#include "study/Param0BoreholeStageDesign.h"

#include <QString>
#include <QVector>

namespace morvellattice {

class Param0StageDesign {
public:
    QString fileId;
    QVector<Param0BoreholeStageDesign> boreholeStageDesign; // in file order
};

} // namespace morvellattice
