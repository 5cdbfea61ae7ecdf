#pragma once
// The kernel's list of labels as the GUI reads it: the type identifier of
// its objects in picks, and a label by its identifier (position and end
// point in model coordinates, metres).

#include "gorsk/Vector.h"

#include <QString>

namespace morvel3d {

struct LabelData {
    quint64 id = 0;
    DVect3 position, end;
    bool arrow = false;
    QString text;
};

class ILabelList {
public:
    virtual ~ILabelList() = default;
    virtual unsigned getTypeId() const = 0;
    // False when there is no label of that identifier.
    virtual bool getLabel(quint64 id, LabelData* label) const = 0;
};

} // namespace morvel3d
