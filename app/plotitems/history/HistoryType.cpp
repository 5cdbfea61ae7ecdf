/*
 * Looks up, by position in one fixed table, which history codes a chart type lists and whether its
 * rows carry stage names. Both public functions check the range first and then read the same row,
 * so the two answers cannot drift apart.
 */
#include "plotitems/history/HistoryType.h"

#include <array>

namespace morvellattice {

namespace {

struct Listing {
    QVector<int> codes;
    bool stage;
};

const std::array<Listing, historyTypeCount>& listings() {
    // The row number is the HistoryType value, so a row put in the middle shifts the meaning of
    // all later ones. Extra rows fail to compile, but missing ones are silently filled as empty
    // and unstaged. Value 5 reads the sixth row and gives code 9.
    static const std::array<Listing, historyTypeCount> table = {{
        {{1, 2, 3, 56}, false}, // 0
        {{4, 5, 6, 57}, false}, // 1
        {{7}, false},
        {{8}, false},
        {{10}, false},
        {{9}, false}, // 5
        {{11}, false},
        {{12}, false},
        {{16}, false},
        {{17}, false},
        {{13}, false}, // 10
        {{19}, false},
        {{20}, false},
        {{21}, false},
        {{22}, false},
        {{23}, false}, // 15
        {{25}, false},
        {{26}, false},
        {{27, 28, 29}, false},
        {{30}, false},
        {{31}, false}, // 20
        {{32}, true},
        {{33}, true},
        {{34}, false},
        {{35}, false},
        {{36}, true}, // 25
        {{37}, false},
        {{38}, false},
        {{39}, false},
        {{40}, false},
        {{41}, false}, // 30
        {{42}, false},
        {{43}, false},
        {{44}, true},
        {{}, false},
        {{}, false}, // 35
        {{47}, false},
        {{48}, true},
        {{49}, true},
        {{50}, true},
        {{51}, true}, // 40
        {{52}, false},
        {{53}, false},
        {{55}, false},
        {{54}, false},
        {{}, false}, // 45
        {{}, false},
        {{58}, false},
        {{59}, false},
        {{60}, false},
        {{61}, false}, // 50
        {{62}, false},
        {{63}, false},
        {{65}, false},
        {{64}, false},
        {{67}, false}, // 55
        {{66}, false},
        {{68, 69, 70, 71, 72, 73, 74, 75, 76, 77}, false},
    }};
    return table;
}

} // namespace

const QVector<int>& historyTypeCodes(int type) {
    // The result is a reference, so the empty answer needs an object that outlives the call. Type
    // 58 gets this one, while type 34 gets its own empty row.
    static const QVector<int> none;
    return type >= 0 && type < historyTypeCount ? listings()[size_t(type)].codes : none;
}

// The range tests must come first, as they stop -1 or 58 from indexing the table.
bool historyTypeLabelsStage(int type) { return type >= 0 && type < historyTypeCount && listings()[size_t(type)].stage; }

} // namespace morvellattice
