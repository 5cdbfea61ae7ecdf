#pragma once
// The pick records of the material and rock items: one per drawn object,
// in the order the objects were added, so that the display's object number
// is the list position. Records hold indices and ids, never entity
// pointers (a reset frees the lattice).

#include <QString>

#include <cstdint>

// A node of the material item: its index (from 0) and its material's name,
// also for a node labelled "Excavation" or "invalid Property".
struct MaterialNodeRecord {
    int32_t nodeIndex = 0;
    QString material;
};

// A node of the scale-factor item.
struct ScaleFactorRecord {
    int32_t nodeIndex = 0;
    float factor = 0.0f;
};

// A point of the property items: ordinal from 1 among the drawn points,
// the node index (property item) or the low 32 bits of the spring's id
// (spatial-variability item), the value in display units.
struct MaterialPropertyRecord {
    int64_t ordinal = 0;
    int64_t entity = 0;
    float value = 0.0f;
};

// A spring of the rock-temperature item: its index plus 1, its temperature
// (C, F in field units).
struct RockTemperatureRecord {
    int32_t ordinal = 0;
    float temperature = 0.0f;
};

// A spring of the user-defined-model item: ordinal from 1, the end-node
// positions in the position unit, the plug-in's value.
struct UdmRecord {
    int64_t ordinal = 0;
    float end1[3] = {0.0f, 0.0f, 0.0f};
    float end2[3] = {0.0f, 0.0f, 0.0f};
    double value = 0.0;
};
