#pragma once
// The layers of one imported CAD drawing. The list is implicitly shared:
// copies share the layers until one copy is changed, which first copies
// every layer into that copy; the last copy released deletes the layers.
// Nothing outside the list may keep a pointer to a layer across a change
// of any copy.

#include "model/CADLayer.h"

#include <QList>
#include <QString>

namespace morvellattice {

class CADData {
public:
    CADData() = default;
    CADData(const CADData&) = default;
    CADData& operator=(const CADData&) = default;
    virtual ~CADData();

    // Empty name and a fresh empty list; the old layers go with the last
    // copy that shares them.
    void reset();

    QString fileName;
    QList<CADLayer> layers;
};

} // namespace morvellattice
