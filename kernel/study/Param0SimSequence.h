#pragma once
// A simulation-sequence merge file of a parametric study: its identifier
// (the file is "ss_<fileId>.xml") and its simulation sequences, in file
// order. Copies share the sequence vector until one side changes it.

#include "model/SimSequence.h"

#include <QString>
#include <QVector>

namespace morvellattice {

class Param0SimSequence {
public:
    QString fileId;
    QVector<SimSequence> simSequenceVect; // in file order
};

} // namespace morvellattice
