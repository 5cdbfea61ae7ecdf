#pragma once
// The pick records of the spring items: one per drawn object, in the order
// the objects were added to the item's display, so that the display's
// object number is the list position. They hold numbers and ids, never an
// entity pointer (a reset frees the springs). Numbers count from 1 in the
// order of drawing; 0 never occurs in a record that was filled. The
// namespace keeps them apart from other families' records.

#include <cstdint>

namespace springitems {

// A node of the fixity item: its fixity code as an index of
// PlotItemsFixity::codeText (bit 0 x, bit 1 y, bit 2 z fixed).
struct FixityRecord {
    uint32_t number = 0;
    uint8_t code = 0;
};

// A spring given by its end positions (display units): x, y, z of the
// first end, then of the second.
struct SpringEndsRecord {
    uint64_t number = 0;
    float ends[6] = {};
};

// A flat-joint spring and its number of contact elements.
struct FlatJointRecord {
    uint64_t number = 0;
    int32_t contacts = 0;
};

// A spring of the force item: its id, the midpoint of its end positions
// (display units, before the coordinate map) and the value drawn.
struct SpringForceRecord {
    int64_t id = 0;
    float midpoint[3] = {};
    float value = 0.0f;
};

// A spring of the model item: its id plus 1.
struct SpringModelRecord {
    int64_t shownId = 0;
};

// A spring of the state item: its id and midpoint (display units, before
// the coordinate map).
struct SpringStateRecord {
    int64_t id = 0;
    float midpoint[3] = {};
};

// A point of the joint trace: its sequence number, the spring's index and
// id (the mouse-over finds the spring again only while the one at that
// index still has that id) and the label index of the point.
struct JointTraceRecord {
    int32_t sequence = 0;
    int64_t springIndex = -1;
    int64_t springId = -1;
    int32_t label = 0;
};

} // namespace springitems
