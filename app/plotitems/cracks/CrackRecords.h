#pragma once
// The pick records of the crack and event items: one per drawn object, in
// the order the objects were added to the item's display, so that the
// display's object number is the list position. Records hold numbers and
// copies of values, never entity pointers (a reset frees the springs).
// Ordinals and tags count from 1 in the order of addition; 0 never occurs.

#include <cstdint>

// A microcrack disk: its spring's end positions (display length unit) and
// the gap the disk was sized by (display aperture unit, 0 without sizing).
struct MicroCrackRecord {
    uint64_t ordinal = 0;
    float end1[3] = {0.0f, 0.0f, 0.0f};
    float end2[3] = {0.0f, 0.0f, 0.0f};
    float gap = 0.0f;
};

// A zone's average-orientation disk: the normal handed to the display.
struct OrientationRecord {
    uint64_t ordinal = 0;
    double normal[3] = {0.0, 0.0, 0.0};
};

// A principal-permeability arrow: its tag and principal value.
struct PermeabilityRecord {
    int64_t tag = 0;
    float value = 0.0f;
};

// A predicted microseismic event.
struct PredictedEventRecord {
    int32_t ordinal = 0;
    float magnitude = 0.0f;
    float time = 0.0f;
};

// An imported microseismic event: milliseconds from the reference
// date-time to the event's.
struct ImportedEventRecord {
    int32_t ordinal = 0;
    float amplitude = 0.0f;
    int64_t offsetMs = 0;
};
