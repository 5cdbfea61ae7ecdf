/*
 * Resolves the stored range name through the list at each test and passes the thing on to the
 * range found.
 */
#include "vessik/RangeElementNamed.h"

#include "vessik/IRange.h"
#include "vessik/IRangeList.h"

namespace morvel3d {

void RangeElementNamed::copy(const IRangeElement* other) {
    // Null or an element of another kind leaves this one unchanged.
    const auto* named = dynamic_cast<const RangeElementNamed*>(other);
    if (!named || named == this) return;
    list_ = named->list_;
    rangeName_ = named->rangeName_;
    not_ = named->not_;
}

const IRange* RangeElementNamed::findRange() const {
    return list_ && !rangeName_.isEmpty() ? list_->findRangeWithName(rangeName_) : nullptr;
}

bool RangeElementNamed::contains(const morvel::IThing* thing) const {
    const IRange* range = findRange();
    // a loop of named ranges ends here instead of recursing for ever
    if (!range || testing_) return false;
    // If A names B and B names A, the second arrival at this element finds testing_ set and
    // returns false.
    testing_ = true;
    const bool in = range->isIn(thing);
    testing_ = false;
    return in;
}

} // namespace morvel3d
