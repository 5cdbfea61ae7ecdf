#pragma once
// The pick records of the field items: one per drawn object, in the order
// the objects were added to the item's display; the display's object
// number is the list position. Records hold the spring's index and 64-bit
// id (a node's index, an arrow's tag), never an entity pointer (a reset
// frees the springs): a mouse-over finds the spring again only while the
// one at that index still has that id. Numbers count from 1; 0 never
// occurs.

#include "gorsk/Vector.h"

#include <cstdint>

// A matrix flow-rate arrow.
struct FlowRateRecord {
    uint64_t number = 0;
    float magnitude = 0.0f;
};

// A point of the joint contour: the stress fields are 0 for the force
// properties and the force fields 0 for the stress properties.
struct JointForceRecord {
    uint32_t number = 0;
    int64_t springIndex = -1;
    int64_t springId = -1;
    double normalStress = 0.0;
    DVect3 shearStress;
    double normalForce = 0.0;
    DVect3 shearForce;
};

// A point of the joint properties item: the spring's id plus 1 as shown.
struct JointPropRecord {
    uint32_t number = 0;
    int64_t shownId = 0;
    float value = 0.0f;
};

// A point or arrow of the joint displacement items.
struct JointValueRecord {
    uint32_t number = 0;
    int64_t springIndex = -1;
    int64_t springId = -1;
    float value = 0.0f;
};

// An arrow of the stress tensor field: the tag handed to the display and
// the principal stress drawn (sign kept, reference added).
struct StressArrowRecord {
    int64_t tag = 0;
    float value = 0.0f;
};

// A point of the displacement contour: its number among the drawn points
// and the value drawn.
struct NodeValueRecord {
    uint64_t number = 0;
    float value = 0.0f;
};

// An arrow of the node vector fields: the node's index plus 1 and the
// vector drawn.
struct NodeVectorRecord {
    uint64_t number = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
