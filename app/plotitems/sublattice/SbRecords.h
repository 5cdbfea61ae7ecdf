#pragma once
// The pick records of the sub-lattice items: one per drawn object, in the
// order the objects were added to the item's display, so that the
// display's object number is the list position. Records hold indices and
// ids, never entity pointers (a reset frees the sub-lattice). Sequence
// numbers count from 1; 0 never occurs in a record that was drawn.

#include <QString>

#include <cstdint>

// A polygon of the grid item: its zone's index and grid place.
struct SbZoneRecord {
    uint64_t zone = 0;
    int32_t i = -1, j = -1, k = -1;
};

// A point of the material item: node number is the node's place in its
// zone's list (zone display) or its grid node index (face display).
struct SbNodeRecord {
    int32_t zone = 0;
    int32_t node = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    QString material;
};

// A disk of the microcrack item: the spring id's low 32 bits and the end
// positions after the coordinate map, in display units.
struct SbCrackRecord {
    int32_t sequence = 0;
    uint32_t springId = 0;
    float ends[6] = {0, 0, 0, 0, 0, 0};
};

// An arrow of the vector-field items: the sub-lattice node index plus 1 and
// the vector in display units.
struct SbVectorRecord {
    uint64_t node = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A line of the spring-force item: the spring id's low 32 bits plus 1, the
// spring's middle before the coordinate map and the drawn value.
struct SbForceRecord {
    uint32_t id = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float value = 0.0f;
};

// A point of the pore-pressure item.
struct SbPressureRecord {
    int64_t sequence = 0;
    uint32_t id = 0;
    float pressure = 0.0f;
};

// A point of the joint-trace item: its label's index in the label list.
struct SbTraceRecord {
    int32_t sequence = 0;
    int32_t label = 0;
};
