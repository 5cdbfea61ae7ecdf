/*
 * Stores ranges by pointer in one vector and reports changes in two ways: first the container
 * signals, then the plain listeners through notify(). When a range is removed or replaced, the
 * delete comes after its signal, so handlers still receive a live pointer.
 */
#include "vessik/RangeList.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvel3d {

RangeList::~RangeList() {
    for (Range* r : ranges_)
        delete r;
}

void RangeList::add(Range* range) {
    if (!range) return;
    ranges_.push_back(range);
    added_.raise(range, this);
    notify();
}

bool RangeList::remove(Range* range, bool destroy) {
    const auto it = std::find(ranges_.begin(), ranges_.end(), range);
    if (it == ranges_.end()) return false;
    ranges_.erase(it);
    removed_.raise(range, this);
    if (destroy) delete range;
    notify();
    return true;
}

void RangeList::clear() {
    // One signal with a null range covers the whole list, raised while the ranges are still alive
    // and listed.
    removed_.raise(nullptr, this);
    for (Range* r : ranges_)
        delete r;
    ranges_.clear();
    notify();
}

QStringList RangeList::getAllNames() const {
    QStringList names;
    for (const Range* r : ranges_)
        names.append(r->name());
    return names;
}

IRange* RangeList::findRangeWithName(const QString& name, bool caseSensitive) const {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (Range* r : ranges_)
        if (r->name().compare(name, cs) == 0) return r;
    return nullptr;
}

IRange* RangeList::add(const IRange& range) {
    if (range.getName().isEmpty()) throw Exception("A named range needs a name.");
    // Both tests come before any change, so an exception leaves the list as it was.
    if (range.isRecursive()) throw Exception("Range \"%1\" would refer to itself.", range.getName());
    auto* stored = createRange(QString());
    stored->copy(range);
    const auto it = std::find_if(ranges_.begin(), ranges_.end(), [&](const Range* r) {
        return r->name().compare(range.getName(), Qt::CaseInsensitive) == 0;
    });
    if (it != ranges_.end()) {
        Range* replaced = *it;
        *it = stored;
        removed_.raise(replaced, this);
        // range may be the replaced one itself: its copy is complete by now and it is not read
        // again.
        delete replaced;
    } else {
        ranges_.push_back(stored);
    }
    added_.raise(stored, this);
    notify();
    return stored;
}

void RangeList::notify() {
    for (const Listener& l : listeners_)
        l();
}

} // namespace morvel3d
