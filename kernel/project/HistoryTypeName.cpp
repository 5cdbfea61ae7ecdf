#include "project/HistoryTypeName.h"

#include "model/StringCompare.h"

namespace morvellattice {

History::HistType historyTypeFromName(const char* name) {
    if (!name) return History::NoType;
    for (int32_t code = 1; code <= History::maxType; ++code) {
        const char* known = History::typeName(code);
        if (known && compareStringNoCase(name, known) == 0) return History::HistType(code);
    }
    if (compareStringNoCase(name, "microcrack area") == 0) return History::FractureArea;
    return History::NoType;
}

const char* historyTypeText(int32_t code) {
    const char* name = History::typeName(code);
    return name ? name : "Invalid History type";
}

} // namespace morvellattice
