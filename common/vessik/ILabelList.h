#pragma once
// The kernel's list of labels as the GUI reads it: the type identifier of
// its objects in picks, a label by its identifier (position and end
// point in model coordinates, metres), and the labels as a chain with the
// notice type the kernel raises when the list changes.

#include "gorsk/Vector.h"

#include <QString>

namespace morvel {
class IThing;
}

namespace morvel3d {

struct LabelData {
    quint64 id = 0;
    DVect3 position, end;
    bool arrow = false;
    QString text;
};

// One label of the chain: the thing a range tests, its data and the label
// after it (null at the end).
class ILabel {
public:
    virtual ~ILabel() = default;
    virtual const morvel::IThing* getThing() const = 0;
    virtual LabelData getData() const = 0;
    virtual const ILabel* getNext() const = 0;
};

class ILabelList {
public:
    virtual ~ILabelList() = default;
    virtual unsigned getTypeId() const = 0;
    // False when there is no label of that identifier.
    virtual bool getLabel(quint64 id, LabelData* label) const = 0;
    // The first label, or null for an empty list.
    virtual const ILabel* getFirstLabel() const { return nullptr; }
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const { return 0; }
};

} // namespace morvel3d
